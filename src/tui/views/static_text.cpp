#include "tui/views/static_text.h"

namespace tui {

StaticText::StaticText(const Rect& bounds, std::string text, bool literal)
    : View(bounds), text_(std::move(text)), literal_(literal) {}

void StaticText::setText(std::string text) {
  text_ = std::move(text);
  redraw();
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): wrapping, centring, long words
std::vector<std::string> StaticText::layout(std::string_view text, int width, bool literal) {
  std::vector<std::string> rows;
  if (width <= 0) return rows;
  size_t p = 0;
  const size_t n = text.size();
  bool center = false;
  bool lineStart = true;
  while (p < n) {
    if (!literal && lineStart && text[p] == 3) {
      center = true;
      ++p;
      continue;
    }
    lineStart = false;
    // The paragraph runs to the next line break.
    size_t end = literal ? n : text.find('\r', p);
    if (end == std::string_view::npos) end = n;
    // Take as many whole words as fit; a longer word, such as a path, is cut after its last
    // "/" that fits, else at the width.
    size_t rowEnd = 0;
    if (end - p <= static_cast<size_t>(width)) {
      rowEnd = end;
    } else {
      rowEnd = p + width;
      size_t brk = rowEnd;
      while (brk > p && text[brk] != ' ') --brk;
      size_t slash = rowEnd - 1;
      while (slash > p && text[slash] != '/') --slash;
      if (brk > p)
        rowEnd = brk;
      else if (slash > p)
        rowEnd = slash + 1;
    }
    std::string row(text.substr(p, rowEnd - p));
    while (!row.empty() && row.back() == ' ' && rowEnd != end) row.pop_back();
    if (center) {
      int pad = (width - static_cast<int>(row.size())) / 2;
      if (pad > 0) row.insert(0, static_cast<size_t>(pad), ' ');
    }
    rows.push_back(std::move(row));
    p = rowEnd;
    // Blanks at a break are dropped.
    while (p < end && text[p] == ' ') ++p;
    if (p == end && end < n) {
      ++p;  // the line break
      center = false;
      lineStart = true;
      if (p == n) rows.emplace_back();
    }
  }
  return rows;
}

void StaticText::draw(Canvas& c) {
  Attr a = color(1);
  c.fill(extent(), ' ', a);
  auto rows = layout(text_, width(), literal_);
  for (int y = 0; y < height() && y < static_cast<int>(rows.size()); ++y) c.text(0, y, rows[y], a);
}

std::string_view StaticText::palette() const {
  return "\x06";
}

}  // namespace tui
