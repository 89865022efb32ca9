#pragma once
// The pieces the reports lay their lines out with: right-aligned figures, a description that
// takes a column or lines of its own, and lines without trailing blanks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// Appends a blank and `text` right-aligned in `width` (a longer text is kept whole).
void AppendColumn(std::string& line, std::string_view text, std::size_t width);
void AppendColumn(std::string& line, std::int64_t value, std::size_t width);
// `value` with `decimals` (0 to 6) digits after a "." rounded half away from zero (0.25 with
// one gives "0.3"), whatever the locale says of the decimal sign.
std::string DecimalText(double value, int decimals);
// `text` padded with blanks to `width` (a longer text is kept whole).
std::string PaddedTo(std::string_view text, std::size_t width);
// Drops the blanks at the end of `line`.
void CutTrailingBlanks(std::string& line);

// An item's lines: when `description` fits `column` columns, one line, the description padded
// to `column` followed by `figures`; otherwise the description on lines of its own (broken at
// its last blank within `width`, or at `width` when it has none) and then a line of `column`
// blanks followed by `figures`. Trailing blanks are cut.
std::vector<std::string> ItemLines(std::string_view description, std::size_t column,
                                   std::string_view figures, std::size_t width);
// The description alone, broken as above into lines of at most `width`.
std::vector<std::string> BrokenLines(std::string_view description, std::size_t width);

}  // namespace qb
