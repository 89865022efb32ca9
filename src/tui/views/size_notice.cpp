/*
 * Draws a one-line notice comparing the application's size with the size needed, using the most
 * detailed wording that fits.
 */
#include "tui/views/size_notice.h"

#include "tui/views/application.h"

namespace tui {

SizeNotice::SizeNotice(const Rect& bounds, Point needed) : View(bounds), needed_(needed) {
  // Top and bottom move together, so the row keeps its height and its distance from the owner's
  // bottom, while the right edge stretches.
  growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

std::string SizeNotice::text(Point has, Point needs, int room) {
  auto size = [](Point p, const char* by) {
    return std::to_string(p.x) + by + std::to_string(p.y);
  };
  const std::string forms[] = {
      "Screen " + size(has, " x ") + ", needs " + size(needs, " x "),
      "Screen " + size(has, "x") + ", needs " + size(needs, "x"),
      size(has, "x") + ", needs " + size(needs, "x"),
  };
  for (const std::string& f : forms)
    if (static_cast<int>(f.size()) <= room) return f;
  return size(has, "x") + " < " + size(needs, "x");
}

void SizeNotice::draw(Canvas& c) {
  const Attr a = color(1);
  c.fill(extent(), ' ', a);
  const Application* a0 = app();
  // Outside an application the view's own size stands in.
  const Point has = a0 ? a0->size() : size();
  c.text(1, 0, text(has, needed_, width() - 1), a);
}

std::string_view SizeNotice::palette() const {
  return "\x05";  // the menus' selected entry
}

}  // namespace tui
