/*
 * Lets a view paint in its own coordinates: each write is shifted by the origin and dropped
 * outside the clip before it reaches the cell buffer. The clip is cut to the buffer on
 * construction and sub only narrows it, so a child cannot paint beyond its parent. The text calls
 * go through put one cell at a time, and the free functions below read the same '~' markup as
 * hotText, so measured and drawn widths agree.
 */
#include "tui/views/canvas.h"

#include <cctype>
#include <string>

namespace tui {

Canvas::Canvas(CellBuffer& buffer, Point origin, Rect clip)
    : buffer_(&buffer), origin_(origin), clip_(clip.intersect(buffer.extent())) {}

Canvas Canvas::sub(const Rect& r) const {
  Rect global = r.moved(origin_.x, origin_.y);
  return Canvas(*buffer_, global.a, clip_.intersect(global));
}

void Canvas::put(int x, int y, std::uint8_t ch, Attr attr) {
  Point g = origin_ + Point{x, y};
  if (clip_.contains(g)) buffer_->set(g.x, g.y, {ch, attr});
}

void Canvas::setAttr(int x, int y, Attr attr) {
  Point g = origin_ + Point{x, y};
  if (clip_.contains(g)) {
    Cell c = buffer_->at(g.x, g.y);
    c.attr = attr;
    buffer_->set(g.x, g.y, c);
  }
}

Cell Canvas::at(int x, int y) const {
  Point g = origin_ + Point{x, y};
  // Unlike the writes, a read is not tested against the clip.
  return buffer_->at(g.x, g.y);
}

void Canvas::fill(const Rect& r, std::uint8_t ch, Attr attr) {
  Rect g = r.moved(origin_.x, origin_.y).intersect(clip_);
  for (int y = g.a.y; y < g.b.y; ++y)
    for (int x = g.a.x; x < g.b.x; ++x) buffer_->set(x, y, {ch, attr});
}

int Canvas::text(int x, int y, std::string_view bytes, Attr attr) {
  int n = 0;
  for (unsigned char c : bytes) put(x + n++, y, c, attr);
  return n;
}

int Canvas::hotText(int x, int y, std::string_view text, Attr normal, Attr hot) {
  bool on = false;
  int n = 0;
  for (unsigned char c : text) {
    if (c == '~') {
      on = !on;
      continue;
    }
    put(x + n++, y, c, on ? hot : normal);
  }
  return n;
}

int hotTextWidth(std::string_view text) {
  int n = 0;
  for (char c : text)
    if (c != '~') ++n;
  return n;
}

char hotLetter(std::string_view text) {
  auto p = text.find('~');
  // No tilde, a tilde at the end and an empty pair all give 0; "O~K~" gives 'K'.
  if (p == std::string_view::npos || p + 1 >= text.size() || text[p + 1] == '~') return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[p + 1])));
}

std::string stripTildes(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '~') out += c;
  return out;
}

}  // namespace tui
