#pragma once
// What a log tells about its movements for correcting one: each movement line with its columns,
// whether it is the item's first (the one its creation logged) and whether a later correction
// line names it already. A correction is the opposite movement with a remark that names the line
// it corrects, "Correction of 25/12/2026 Out 50"; the log itself is never edited.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/movement_entry.h"

namespace qb {

class TextLineReader;

struct LoggedMovement {
  std::string date;  // DD/MM/YYYY as the line shows it
  std::string remark;
  Direction direction = Direction::In;
  std::int16_t quantity = 0;  // as its column shows it
  std::int16_t balance = 0;
  bool first = false;      // the item's first movement line: its creation
  bool corrected = false;  // a later correction line names it
};

// The movement lines of the log read through `reader`, in the log's order; header lines, empty
// and hand-written lines (anything ParseMovementLine does not take) are skipped. A correction
// line marks as corrected the latest line before it that it names and that no other correction
// marked yet (of lines alike in date, direction and quantity, the log cannot tell which was
// meant).
std::vector<LoggedMovement> ReadLoggedMovements(TextLineReader& reader);

// ReadLoggedMovements over the log at `path` (a log name's path: opened for reading, without
// following a link); nothing when it cannot be opened or read. Reports nothing.
std::optional<std::vector<LoggedMovement>> ReadLogMovements(const std::string& path);

// "Correction of DD/MM/YYYY In|Out N": the remark of the line that corrects `m`.
std::string CorrectionRemark(const LoggedMovement& m);

// The line a correction's remark names: its date, direction and quantity; nothing when `remark`
// is no correction's.
struct NamedLine {
  std::string_view date;
  Direction direction = Direction::In;
  std::int16_t quantity = 0;
};
std::optional<NamedLine> LineNamedBy(std::string_view remark);

// The row that lists `m` for choosing (66 columns): date, remark (cut to 21), In, Out, balance,
// and "corrected" or "first line" where that holds. CorrectionHeading() titles the columns.
std::string CorrectionRowText(const LoggedMovement& m);
std::string CorrectionHeading();

}  // namespace qb
