#pragma once
// Points and rectangles in screen cells. A rectangle's far corner is exclusive:
// (ax, ay, bx, by) covers columns ax .. bx-1 and rows ay .. by-1.

#include <algorithm>
#include <ostream>

namespace tui {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(Point, Point) = default;
  friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

struct Rect {
  Point a;  // top-left cell
  Point b;  // one past the bottom-right cell

  constexpr Rect() = default;
  constexpr Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  constexpr Rect(Point pa, Point pb) : a(pa), b(pb) {}

  int width() const { return b.x - a.x; }
  int height() const { return b.y - a.y; }
  Point size() const { return {width(), height()}; }
  bool empty() const { return a.x >= b.x || a.y >= b.y; }
  bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

  Rect moved(int dx, int dy) const { return {a.x + dx, a.y + dy, b.x + dx, b.y + dy}; }
  Rect grown(int dx, int dy) const { return {a.x - dx, a.y - dy, b.x + dx, b.y + dy}; }
  Rect intersect(const Rect& r) const {
    Rect out{std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x),
             std::min(b.y, r.b.y)};
    if (out.empty()) return {};
    return out;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where something of `size` stands centred in `room`; on an axis where it is larger than the
// room, at 0, so that its top left corner stays in sight.
inline Point centredOrigin(Point size, Point room) {
  return {std::max(0, (room.x - size.x) / 2), std::max(0, (room.y - size.y) / 2)};
}

inline std::ostream& operator<<(std::ostream& os, Point p) {
  return os << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.a.x << ", " << r.a.y << ", " << r.b.x << ", " << r.b.y << ")";
}

}  // namespace tui
