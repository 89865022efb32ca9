#pragma once
// A movement line of a log read back into its columns, as FormatLogLine writes them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace qb {

struct MovementLine {
  std::string_view date;            // columns 1 to 10
  std::string_view remark;          // without the blanks that pad it to 25 columns
  std::optional<std::int16_t> in;   // the In column, when filled
  std::optional<std::int16_t> out;  // the Out column, when filled
  std::int16_t balance = 0;         // the quantity on hand after the movement
};

// Reads `line` (without its line end) as a movement line: a 10-character date, 4 blanks, the
// remark padded to at least 25 characters, then, counted from the end of the line (a longer
// remark shifts them right), 4 blanks, the In column, 4 blanks, the Out column, 4 blanks and the
// balance, each number right-aligned in 8 characters and within -32768..32767, exactly one of In
// and Out filled. Nothing when the line is not of that form: a header line, an empty line, a
// line cut at 255 characters. The views point into `line`.
std::optional<MovementLine> ParseMovementLine(std::string_view line);

}  // namespace qb
