#include "options/wrap_text.h"

#include <algorithm>

namespace qb {

namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offset in `s` after its first `columns` characters (s.size() when it is shorter).
std::size_t OffsetOfColumn(std::string_view s, std::size_t columns) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < s.size(); ++at) {
    if (IsContinuation(s[at])) continue;
    if (seen == columns) break;
    ++seen;
  }
  return at;
}

// One line without its "\n", wrapped.
void WrapLine(std::string_view line, std::size_t width, std::string_view indent, std::string& out) {
  std::string_view lead;  // the indent, from the second row on
  bool first = true;
  while (first || !line.empty()) {
    // A row's own leading blanks (the first row's indent) are no place to break.
    const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
    const std::size_t room = width > lead.size() ? width - lead.size() : 1;
    std::size_t cut = OffsetOfColumn(line, room);
    if (cut < line.size()) {
      // Not all of it fits: the last blank within the row, else the last "/" of a long word.
      const std::size_t blank = line.rfind(' ', cut);
      const std::size_t slash = line.rfind('/', cut - 1);
      if (blank != std::string_view::npos && blank > start)
        cut = blank;
      else if (slash != std::string_view::npos && slash > start)
        cut = slash + 1;
    }
    std::string_view row = line.substr(0, cut);
    while (!row.empty() && row.back() == ' ' && cut < line.size()) row.remove_suffix(1);
    out += lead;
    out += row;
    line.remove_prefix(cut);
    const std::size_t rest = line.find_first_not_of(' ');
    line.remove_prefix(rest == std::string_view::npos ? line.size() : rest);
    if (!line.empty()) out += '\n';
    lead = indent;
    first = false;
  }
}

}  // namespace

std::string WrapText(std::string_view text, std::size_t width, std::string_view indent) {
  std::string out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    WrapLine(text.substr(0, end), width, indent, out);
    if (end == std::string_view::npos) break;
    out += '\n';
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace qb
