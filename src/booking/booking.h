#pragma once
// A booking as a value: what a command asks the booking service to book on one item.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "logs/movement_entry.h"

namespace qb {

struct Booking {
  // The item as the picker listed it: its number then, and its log name read at the pick, which
  // names it whatever number it has by the time the booking is made.
  std::uint16_t item = 0;
  std::string logName;
  // What was entered; the booking's rule (booking_rules.h) says what they mean: a movement In or
  // Out, a counted quantity, or the line to undo.
  Direction direction = Direction::In;
  std::int16_t quantity = 0;
  std::string remark;
  std::string date;  // DD/MM/YYYY, taken when the command started
  // A correction: the place of the line it corrects among the log's movement lines (0: the
  // first), whose direction and quantity are the booking's and whose CorrectionRemark is its
  // remark. The service books it only while the log, read under the lock, still shows that line
  // and no correction of it.
  std::optional<std::size_t> correctsLine{};
};

}  // namespace qb
