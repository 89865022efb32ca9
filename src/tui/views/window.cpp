/*
 * Draws framed windows and lets the user move, size, zoom and close them. The Frame that each
 * Window inserts turns left presses on the border into posted close and zoom commands, or calls
 * the window's drag loops directly; those read mouse events until the button is released.
 * Window::handleEvent then carries out the commands. Zooming and following the owner's size both
 * work by geometry, and zoomRect_ keeps the rectangle that a zoomed window returns to.
 */
#include "tui/views/window.h"

#include <algorithm>

#include "tui/views/application.h"
#include "tui/views/scroll_bar.h"

namespace tui {

namespace {
// Window tables: frame passive, frame active, icons, scroll bar page, scroll bar controls,
// scroller normal, scroller selected, unused.
std::string windowTable(int base) {
  // Byte i answers for the window's colour i + 1: base 8 gives the bytes 8 to 15, so colour 1
  // becomes index 8 of the owner's table.
  std::string t;
  for (int i = 0; i < 8; ++i) t += static_cast<char>(base + i);
  return t;
}
}  // namespace

Window::Window(const Rect& bounds, std::string_view title, int number)
    : Group(bounds),
      title_(title.substr(0, std::min<size_t>(title.size(), 80))),
      number_(number),
      zoomRect_(bounds) {
  options |= ofSelectable | ofTopSelect;
  state_ |= sfShadow;
  auto f = std::make_unique<Frame>(extent());
  f->growMode = gfGrowHiX | gfGrowHiY;
  frame_ = insert(std::move(f));
}

std::string_view Window::palette() const {
  // Static, because the string_view returned must outlive the call.
  static const std::string blue = windowTable(8);
  static const std::string cyan = windowTable(16);
  static const std::string gray = windowTable(24);
  switch (colors) {
    case WindowColors::Blue:
      return blue;
    case WindowColors::Cyan:
      return cyan;
    case WindowColors::Gray:
      return gray;
  }
  return blue;
}

void Window::draw(Canvas& c) {
  // The background goes first; filled after Group::draw it would blank the views inside.
  c.fill(extent(), ' ', color(6));
  Group::draw(c);
}

bool Window::zoomed(Point ownerSize) const {
  // Judged by place and size, not by a flag: a window dragged to fill its owner counts as zoomed
  // too.
  return origin_ == Point{0, 0} && size_ == ownerSize;
}

bool Window::zoomed() const {
  return (owner_ != nullptr) && zoomed(owner_->size());
}

void Window::zoom() {
  if (!owner_) return;
  const Point room = owner_->size();
  if (!zoomed()) {
    // Saved only on the way up, so a zoomed window never overwrites the rectangle it returns to.
    zoomRect_ = bounds();
    changeBounds({0, 0, room.x, room.y});
    return;
  }
  // Back to the rectangle from before, whole on screen: on a small desktop as large as fits.
  Point min;
  Point max;
  sizeLimits(min, max);
  Rect r = zoomRect_;
  // std::clamp needs its low limit no higher than its high one, so the minimum is cut to the room:
  // with a minimum of 16 in an owner 10 wide, both limits are 10.
  const int w = std::clamp(r.width(), std::min(min.x, room.x), room.x);
  const int h = std::clamp(r.height(), std::min(min.y, room.y), room.y);
  r.b = {r.a.x + w, r.a.y + h};
  changeBounds(keptInside(r, room));
}

Rect Window::keptInside(Rect r, Point size) {
  // The inner max keeps the range valid when `r` is wider than `size`; x is then 0. A width of 30
  // at x = 60 in 80 columns has the limit 50 and moves 10 to the left.
  const int x = std::clamp(r.a.x, 0, std::max(0, size.x - r.width()));
  const int y = std::clamp(r.a.y, 0, std::max(0, size.y - r.height()));
  return r.moved(x - r.a.x, y - r.a.y);
}

void Window::ownerResized(Point oldSize) {
  if (!owner_) return;
  const Point room = owner_->size();
  // The owner already has its new size here, so the test needs the old one. zoomRect_ is left
  // alone, and a later zoom still returns to it.
  if (zoomed(oldSize)) {
    changeBounds({0, 0, room.x, room.y});
    return;
  }
  const Rect r = keptInside(bounds(), room);
  if (r != bounds()) changeBounds(r);
}

void Window::close() {
  if (!owner_ || !valid(cmClose)) return;
  Group* o = owner_;
  std::unique_ptr<View> self = o->remove(this);
  // Inside an application the deletion is put off, since close() may be running from this window's
  // own handleEvent.
  if (auto* a = dynamic_cast<Application*>(o->app())) {
    a->deleteLater(std::move(self));
  }
  // Outside an application the window is destroyed on leaving this scope.
}

ScrollBar* Window::standardScrollBar(bool vertical, bool handleKeys) {
  Rect r = vertical ? Rect{width() - 1, 1, width(), height() - 1}
                    : Rect{2, height() - 1, width() - 2, height()};
  auto bar = std::make_unique<ScrollBar>(r);
  bar->growMode =
      vertical ? (gfGrowLoX | gfGrowHiX | gfGrowHiY) : (gfGrowLoY | gfGrowHiY | gfGrowHiX);
  if (handleKeys) bar->options |= ofPostProcess;
  return insert(std::move(bar));
}

void Window::handleEvent(Event& e) {
  Group::handleEvent(e);
  if (e.type == EventType::Command) {
    // A command without `info` is for whichever window it reaches; one with it acts only on the
    // window named, as Frame::handleEvent posts it.
    bool forMe = e.info == nullptr || e.info == this;
    switch (e.command) {
      case cmClose:
        if (forMe && (flags & wfClose)) {
          e.clear();
          if (state_ & sfModal)
            post(cmCancel, this);
          else
            close();
        }
        break;
      case cmZoom:
        if (forMe && (flags & wfZoom)) {
          zoom();
          e.clear();
        }
        break;
      default:
        break;
    }
  } else if (e.type == EventType::KeyDown) {
    if (e.key == kbTab || e.key == kbShiftTab) {
      selectNext(e.key == kbTab);
      e.clear();
    }
  }
}

void Window::setState(std::uint16_t bits, bool enable) {
  Group::setState(bits, enable);
  if (bits & sfSelected) Group::setState(sfActive, enable);
}

void Window::sizeLimits(Point& min, Point& max) const {
  View::sizeLimits(min, max);
  min = {16, 6};
}

void Window::dragMove(const Event& down) {
  if (!owner_) return;
  Point grab = owner_->makeLocal(down.mouse.where) - origin_;
  setState(sfDragging, true);
  Event e;
  while (trackMouse(e)) {
    if (e.type == EventType::MouseUp) break;
    Point p = owner_->makeLocal(e.mouse.where) - grab;
    // Part of the title row stays inside the owner, so the window can always be reached.
    Point ow = owner_->size();
    // At least two columns and the title row stay inside: a window 20 wide in an owner of 80 gets
    // x from -18 to 78.
    int x = std::clamp(p.x, -(width() - 2), std::max(0, ow.x - 2));
    int y = std::clamp(p.y, 0, std::max(0, ow.y - 1));
    if (Point{x, y} != origin_) changeBounds({x, y, x + width(), y + height()});
  }
  setState(sfDragging, false);
}

void Window::dragResize(const Event& down) {
  if (!owner_) return;
  // The offset from the exclusive lower right corner, -1 in both directions for a press on the
  // corner cell itself. Subtracting it makes the edge follow the mouse without a jump; locate()
  // applies the size limits.
  Point grab = owner_->makeLocal(down.mouse.where) - (origin_ + size_);
  setState(sfDragging, true);
  Event e;
  while (trackMouse(e)) {
    if (e.type == EventType::MouseUp) break;
    Point corner = owner_->makeLocal(e.mouse.where) - grab;
    locate({origin_, corner});
  }
  setState(sfDragging, false);
}

// ---- Frame ------------------------------------------------------------------------------

Frame::Frame(const Rect& bounds) : View(bounds) {}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one branch per frame part
void Frame::draw(Canvas& c) {
  auto* w = dynamic_cast<Window*>(owner_);
  bool active = (owner_ != nullptr) && owner_->getState(sfActive);
  bool dragging = (owner_ != nullptr) && owner_->getState(sfDragging);
  Attr frameAttr = color(active && !dragging ? 2 : 1);
  Attr iconAttr = color(3);
  int wd = width();
  int ht = height();
  // Double lines for the active window, single ones for the others.
  std::uint8_t h = active ? 0xCD : 0xC4;
  std::uint8_t v = active ? 0xBA : 0xB3;
  std::uint8_t tl = active ? 0xC9 : 0xDA;
  std::uint8_t tr = active ? 0xBB : 0xBF;
  std::uint8_t bl = active ? 0xC8 : 0xC0;
  std::uint8_t br = active ? 0xBC : 0xD9;
  for (int x = 1; x < wd - 1; ++x) {
    c.put(x, 0, h, frameAttr);
    c.put(x, ht - 1, h, frameAttr);
  }
  for (int y = 1; y < ht - 1; ++y) {
    c.put(0, y, v, frameAttr);
    c.put(wd - 1, y, v, frameAttr);
  }
  c.put(0, 0, tl, frameAttr);
  c.put(wd - 1, 0, tr, frameAttr);
  c.put(0, ht - 1, bl, frameAttr);
  c.put(wd - 1, ht - 1, br, frameAttr);
  if (!w) return;

  // The title, centred, as much of it as fits between the icons.
  int room = wd - 10;
  if (room > 0 && !w->title().empty()) {
    std::string t = " " + w->title() + " ";
    // The 10 columns left out are 5 at each end, up to and including the icons. In a frame 20
    // wide, a 12-letter title with its blanks has 14 characters, is cut to 10 and starts at x = 5.
    if (static_cast<int>(t.size()) > room) t = t.substr(0, room);
    int x = (wd - static_cast<int>(t.size())) / 2;
    c.text(x, 0, t, frameAttr);
  }
  if (w->number() > 0 && w->number() < 10 && wd > 12) {
    c.put(wd - 7, 0, static_cast<std::uint8_t>('0' + w->number()), frameAttr);
  }
  if (active) {
    if (w->flags & wfClose) {
      c.text(2, 0, "[", frameAttr);
      c.put(3, 0, 0xFE, iconAttr);
      c.text(4, 0, "]", frameAttr);
    }
    if (w->flags & wfZoom) {
      c.text(wd - 5, 0, "[", frameAttr);
      c.put(wd - 4, 0, w->zoomed() ? 0x12 : 0x18, iconAttr);
      c.text(wd - 3, 0, "]", frameAttr);
    }
    if (w->flags & wfGrow) {
      c.put(wd - 1, ht - 1, 0xD9, iconAttr);
      c.put(wd - 2, ht - 1, 0xC4, iconAttr);
    }
  }
}

void Frame::handleEvent(Event& e) {
  auto* w = dynamic_cast<Window*>(owner_);
  if (!w || e.type != EventType::MouseDown || !(e.mouse.buttons & mbLeft)) return;
  Point p = makeLocal(e.mouse.where);
  int wd = width();
  int ht = height();
  if (p.y == 0) {
    if ((w->flags & wfClose) && p.x >= 2 && p.x <= 4) {
      // Posted rather than called, so the window acts on it as a command of its own later, not
      // inside this mouse press.
      post(cmClose, w);
    } else if ((w->flags & wfZoom) && ((p.x >= wd - 5 && p.x <= wd - 3) || e.mouse.doubleClick)) {
      post(cmZoom, w);
    } else if (w->flags & wfMove) {
      w->dragMove(e);
    }
    e.clear();
  } else if (p.y == ht - 1 && p.x >= wd - 2 && (w->flags & wfGrow)) {
    w->dragResize(e);
    e.clear();
  }
}

}  // namespace tui
