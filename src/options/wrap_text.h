#pragma once
// Text for the shell (help, refusals), wrapped to the width of a terminal's line.

#include <cstddef>
#include <string>
#include <string_view>

namespace qb {

// The width that help and messages on the shell keep to: one column less than a terminal of
// 80, so that no line touches the last column, where some terminals wrap early.
inline constexpr std::size_t kShellWidth = 79;

// `text` with each of its lines (ended by "\n") wrapped at blanks to at most `width` columns
// (UTF-8 characters), the rows after a line's first starting with `indent`. A word longer than
// a row, such as a path, breaks after its last "/" that fits, or at the width when it has none;
// the blanks at a break are dropped. A last line without "\n" stays without one.
std::string WrapText(std::string_view text, std::size_t width = kShellWidth,
                     std::string_view indent = "");

}  // namespace qb
