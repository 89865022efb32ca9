#pragma once
// A movement as its log line shows it, and the one about to be logged (MovementEntry), which the
// booking service fills just before it writes the line.

#include <cstdint>
#include <string>

namespace qb {

// The column a movement line shows its quantity in.
enum class Direction { In, Out };

struct MovementEntryData {
  std::int16_t Quantity = 0;  // quantity moved, as entered
  std::string Remark;         // at most 255 characters are meaningful
  std::string Date;           // DD/MM/YYYY
  std::int16_t Balance = 0;   // quantity on hand after the movement
};

extern MovementEntryData MovementEntry;

}  // namespace qb
