/*
 * Shows a window of count_ lines starting at top_ and moves one focused line through it. Keys,
 * mouse presses, drags and changes of the scroll bar end in focusItem, which clamps, scrolls,
 * updates the bar, redraws and then tells the owner; the wheel goes to setTopItem and moves the
 * view alone. Columns fill from top to bottom, so line top_ + col * height() + row stands at (col,
 * row), and draw and itemAt must agree on this formula.
 */
#include "tui/views/list_box.h"

#include <algorithm>

#include "tui/views/group.h"
#include "tui/views/scroll_bar.h"

namespace tui {

namespace {
constexpr std::uint8_t kDivider = 0xB3;
constexpr int kWheelLines = 3;
}  // namespace

ListBox::ListBox(const Rect& bounds, int columns, ScrollBar* vbar)
    : View(bounds), vbar_(vbar), columns_(std::max(1, columns)) {
  options |= ofSelectable | ofFirstClick;
  updateBar();
}

std::string_view ListBox::palette() const {
  return "\x1A\x1B\x1C\x1D";
}

void ListBox::setList(const std::vector<std::string>* items) {
  list_ = items;
  count_ = items ? static_cast<int>(items->size()) : 0;
  top_ = 0;
  focused_ = -1;  // so the first line counts as a move of the focus
  focusItem(0);
}

void ListBox::setItemCount(int count) {
  count_ = std::max(0, count);
  // The upper limit is count_, not count_ - 1, so the position beyond the last line survives. A
  // focus changed here is not broadcast.
  focused_ = std::clamp(focused_, 0, count_);
  setTopItem(top_);
  updateBar();
  redraw();
}

std::string ListBox::getText(int i, int maxWidth) const {
  // After setItemCount count_ may exceed the list's size, so the index is checked against the list
  // itself and gives an empty text.
  if (!list_ || i < 0 || i >= static_cast<int>(list_->size()) || maxWidth <= 0) return {};
  const std::string& s = (*list_)[i];
  return s.substr(0, std::min<size_t>(s.size(), maxWidth));
}

void ListBox::focusItem(int i) {
  i = std::clamp(i, 0, count_);
  int visible = std::max(1, visibleItems());
  if (i < top_)
    top_ = i;
  else if (i >= top_ + visible)
    top_ = i - visible + 1;
  bool moved = i != focused_;
  focused_ = i;
  updateBar();
  redraw();
  if (moved && owner_) {
    // Sent last, so a listener that reads the box finds focused_, top_ and the bar up to date.
    Event b = broadcast(cmListItemFocused, this);
    owner_->handleEvent(b);
  }
}

void ListBox::setTopItem(int i) {
  // With 10 lines and 4 visible, top_ stops at 6; a list shorter than the box keeps it at 0.
  top_ = std::clamp(i, 0, std::max(0, count_ - visibleItems()));
  redraw();
}

void ListBox::selectItem(int /*i*/) {
  if (owner_) {
    Event b = broadcast(cmListItemSelected, this);
    owner_->handleEvent(b);
  }
}

void ListBox::updateBar() {
  if (!vbar_) return;
  // The bar stands for the lines themselves; the position beyond the last line shows as
  // the last line. Its echo of the change must not move the focus back.
  updatingBar_ = true;
  vbar_->setParams(std::min(focused_, std::max(0, count_ - 1)), 0, std::max(0, count_ - 1),
                   std::max(1, visibleItems()), 1);
  updatingBar_ = false;
}

int ListBox::columnWidth() const {
  return std::max(1, width() / columns_);
}

int ListBox::itemAt(Point p) const {
  int col = std::clamp(p.x / columnWidth(), 0, columns_ - 1);
  int row = std::clamp(p.y, 0, std::max(0, height() - 1));
  return std::clamp(top_ + col * height() + row, 0, std::max(0, count_ - 1));
}

void ListBox::draw(Canvas& c) {
  Attr normal = color(1);
  Attr marked = color(focused() ? 2 : 3);
  Attr divider = color(4);
  int colW = columnWidth();
  for (int col = 0; col < columns_; ++col) {
    int x0 = col * colW;
    bool last = col == columns_ - 1;
    int w = last ? width() - x0 : colW;
    // At width 20 with two columns, the first holds a blank, 8 characters and the divider, the
    // last a blank and 9 characters.
    int textW = last ? w - 1 : w - 2;  // a divider ends every column but the last
    for (int row = 0; row < height(); ++row) {
      int i = top_ + col * height() + row;
      // focused_ can equal count_, and without the first test that empty row would be marked.
      Attr a = (i < count_ && i == focused_) ? marked : normal;
      c.fill({x0, row, x0 + std::max(1, textW + 1), row + 1}, ' ', a);
      if (i < count_ && textW > 0) c.text(x0 + 1, row, getText(i, textW).substr(0, textW), a);
      if (!last) c.put(x0 + w - 1, row, kDivider, divider);
    }
  }
}

void ListBox::track() {
  Event m;
  while (trackMouse(m)) {
    Point p = makeLocal(m.mouse.where);
    if (p.y >= 0 && p.y < height()) {
      focusItem(itemAt(p));
    } else if (m.type == EventType::MouseMove) {
      // Beyond the top or bottom edge the list scrolls a line for every move; a release
      // out there leaves the focus where the drag took it.
      int from = std::min(focused_, count_ - 1);
      focusItem(p.y < 0 ? std::max(0, from - 1) : std::min(from + 1, count_ - 1));
    }
    if (m.type == EventType::MouseUp) break;
  }
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one branch per key and mouse action
void ListBox::handleEvent(Event& e) {
  View::handleEvent(e);
  switch (e.type) {
    case EventType::MouseDown:
      if (!(e.mouse.buttons & mbLeft)) break;
      if (count_ > 0) {
        focusItem(itemAt(makeLocal(e.mouse.where)));
        if (e.mouse.doubleClick)
          selectItem(focused_);
        else
          track();
      }
      e.clear();
      break;
    case EventType::MouseWheel:
      setTopItem(top_ + e.mouse.wheel * kWheelLines);
      e.clear();
      break;
    case EventType::KeyDown: {
      int page = std::max(1, visibleItems());
      int lastLine = count_ - 1;
      int target = focused_;
      switch (e.key) {
        case kbUp:
          target = focused_ - 1;
          break;
        case kbDown:
          if (focused_ < lastLine) target = focused_ + 1;
          break;
        case kbPgUp:
          target = focused_ - page;
          break;
        case kbPgDn:
          if (focused_ < lastLine) target = std::min(focused_ + page, lastLine);
          break;
        case kbHome:
        case kbCtrlPgUp:
          target = 0;
          break;
        case kbEnd:
        case kbCtrlPgDn:
          target = lastLine;
          break;
        case kbLeft:
        case kbRight:
          // Returns without clearing the event, so a single-column list leaves these keys to other
          // views.
          if (columns_ == 1) return;
          if (e.key == kbLeft)
            target = focused_ - height();
          else if (focused_ < lastLine)
            target = std::min(focused_ + height(), lastLine);
          break;
        default:
          return;
      }
      // Up, PgUp and Left may give a negative target, raised to 0 here; the count test skips an
      // empty list, where lastLine is -1.
      if (count_ > 0) focusItem(std::max(0, target));
      e.clear();
      break;
    }
    case EventType::Broadcast:
      if (!vbar_ || e.info != vbar_) break;
      if (e.command == cmScrollBarChanged && !updatingBar_)
        focusItem(vbar_->value());
      else if (e.command == cmScrollBarClicked && selectable())
        select();
      break;
    default:
      break;
  }
}

}  // namespace tui
