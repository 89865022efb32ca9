/*
 * Draws a framed menu with one item per row and maps points back to items. MenuSession sizes and
 * places a box with boundsFor, inserts it above the other views, then moves the highlight with
 * setSelected and finds the item under the mouse with itemAt.
 */
#include "tui/views/menu_box.h"

#include <algorithm>

namespace tui {

namespace {
// Colour indices, as on the menu bar: 1 normal, 2 disabled, 3 hot letter, 4 selected,
// 5 selected disabled, 6 selected hot letter.
constexpr char kMenuTable[] = "\x02\x03\x04\x05\x06\x07";
constexpr std::uint8_t kSubmenuArrow = 0x10;

// What stands at the right of an item: its key text, or the arrow of a submenu.
std::string rightText(const MenuItem& m) {
  // An item with a submenu shows the arrow even if it has a keyText.
  if (m.isSubmenu()) return std::string(1, static_cast<char>(kSubmenuArrow));
  return m.keyText;
}
}  // namespace

// Only the address of the items is kept, so the vector must outlive the box.
MenuBox::MenuBox(const Rect& bounds, const std::vector<MenuItem>& items)
    : View(bounds), items_(&items) {
  state_ |= sfShadow;
}

Point MenuBox::sizeFor(const std::vector<MenuItem>& items) {
  int inner = 2;
  for (const MenuItem& m : items) {
    if (m.isSeparator()) continue;
    // A text 4 wide with the key text F9 needs 1 + 4 + 1 + 2 + 2 = 10 columns, and the frame makes
    // it 12.
    int w = 1 + hotTextWidth(m.text) + 1;
    std::string right = rightText(m);
    if (!right.empty()) w += 2 + static_cast<int>(right.size());
    inner = std::max(inner, w);
  }
  return {inner + 2, static_cast<int>(items.size()) + 2};
}

Rect MenuBox::boundsFor(const std::vector<MenuItem>& items, Point at, const Rect& limits) {
  Point s = sizeFor(items);
  // A box 12 wide at column 75 of an 80-column area moves to 68; one wider than the area starts at
  // its left edge.
  if (at.x + s.x > limits.b.x) at.x = std::max(limits.a.x, limits.b.x - s.x);
  if (at.y + s.y > limits.b.y) at.y = std::max(limits.a.y, limits.b.y - s.y);
  return {at, at + s};
}

void MenuBox::setSelected(int index) {
  if (index == selected_) return;
  selected_ = index;
  redraw();
}

int MenuBox::itemAt(Point p) const {
  if (p.x < 1 || p.x >= width() - 1) return -1;
  int i = p.y - 1;
  // Separators get their index too, so callers must test for them.
  if (i < 0 || i >= static_cast<int>(items_->size()) || p.y >= height() - 1) return -1;
  return i;
}

void MenuBox::draw(Canvas& c) {
  Attr normal = color(1);
  int w = width();
  int h = height();
  c.fill(extent(), ' ', normal);
  c.put(0, 0, 0xDA, normal);
  c.fill({1, 0, w - 1, 1}, 0xC4, normal);
  c.put(w - 1, 0, 0xBF, normal);
  c.put(0, h - 1, 0xC0, normal);
  c.fill({1, h - 1, w - 1, h}, 0xC4, normal);
  c.put(w - 1, h - 1, 0xD9, normal);
  for (int y = 1; y < h - 1; ++y) {
    c.put(0, y, 0xB3, normal);
    c.put(w - 1, y, 0xB3, normal);
  }
  for (int i = 0; i < static_cast<int>(items_->size()) && i + 1 < h - 1; ++i) {
    const MenuItem& m = (*items_)[i];
    int y = i + 1;
    if (m.isSeparator()) {
      // Overwrites side cells of the frame, which must therefore be drawn first.
      c.put(0, y, 0xC3, normal);
      c.fill({1, y, w - 1, y + 1}, 0xC4, normal);
      c.put(w - 1, y, 0xB4, normal);
      continue;
    }
    bool sel = i == selected_;
    Attr text = color(m.disabled ? (sel ? 5 : 2) : (sel ? 4 : 1));
    Attr hot = m.disabled ? text : color(sel ? 6 : 3);
    c.fill({1, y, w - 1, y + 1}, ' ', text);
    c.hotText(2, y, m.text, text, hot);
    std::string right = rightText(m);
    c.text(w - 2 - static_cast<int>(right.size()), y, right, text);
  }
}

std::string_view MenuBox::palette() const {
  // The length leaves out the array's closing zero.
  return {kMenuTable, 6};
}

}  // namespace tui
