#pragma once
// The movement about to be logged, filled by the command flows just before AppendMovement.

#include <cstdint>
#include <string>

namespace qb {

// Movement directions; any direction other than In is treated as Out.
inline constexpr int In = 1;
inline constexpr int Out = 2;

struct MovementEntryData {
  std::int16_t Quantity = 0;  // quantity moved, as entered
  std::string Remark;         // at most 255 characters are meaningful
  std::string Date;           // DD/MM/YYYY
  std::int16_t Balance = 0;   // quantity on hand after the movement
};

extern MovementEntryData MovementEntry;

}  // namespace qb
