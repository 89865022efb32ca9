#pragma once
// A path as the screen shows it. File names on this system are UTF-8; the screen shows code page
// 437, one byte to a cell.

#include <string>
#include <string_view>

namespace qb {

// `path` converted from UTF-8 to code page 437, "?" for each character that code page 437
// cannot show (control characters among them) and for each byte that is not UTF-8. For
// messages and texts that show a path; never for opening one.
std::string ShownPath(std::string_view path);

// `path` as a message to the reporter in use shows it: ShownPath for one that shows messages
// on the screen, the path as it is for one that writes UTF-8 text (standard error).
std::string MessagePath(std::string_view path);

}  // namespace qb
