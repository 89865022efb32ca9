/*
 * Implements what views share: placement, state, colour lookup and access to the application.
 * Global coordinates, colours and the application are found by walking owner_ up to the root. In a
 * tree without an application at its root, redraw, post and endModal do nothing and the event
 * fetches return false.
 */
#include "tui/views/view.h"

#include <algorithm>

#include "tui/views/application.h"
#include "tui/views/group.h"

namespace tui {

View::View(const Rect& bounds) : origin_(bounds.a), size_(bounds.size()) {}

View::~View() = default;

Application* View::app() const {
  const View* v = this;
  while (v->owner_) v = v->owner_;
  // The application is not part of the view: a const view still reaches it to post to it.
  return dynamic_cast<Application*>(const_cast<View*>(v));  // NOLINT(*-pro-type-const-cast)
}

void View::changeBounds(const Rect& r) {
  origin_ = r.a;
  size_ = r.size();
  redraw();
}

void View::sizeLimits(Point& min, Point& max) const {
  min = {0, 0};
  max = owner_ ? owner_->size() : Point{0x7FFF, 0x7FFF};
}

void View::locate(Rect r) {
  Point min;
  Point max;
  sizeLimits(min, max);
  // The inner max keeps the clamp's bounds in order when the owner is smaller than the minimum,
  // and then the minimum wins: min 16 in an owner 10 wide gives 16.
  int w = std::clamp(r.width(), min.x, std::max(min.x, max.x));
  int h = std::clamp(r.height(), min.y, std::max(min.y, max.y));
  r.b = {r.a.x + w, r.a.y + h};
  if (r != bounds()) changeBounds(r);
}

Rect View::grownBounds(Point d) const {
  Rect r = bounds();
  // A span 0..10 growing by 5 becomes 0..15 with the high flag alone and moves to 5..15 with both.
  if (growMode & gfGrowLoX) r.a.x += d.x;
  if (growMode & gfGrowHiX) r.b.x += d.x;
  if (growMode & gfGrowLoY) r.a.y += d.y;
  if (growMode & gfGrowHiY) r.b.y += d.y;
  return r;
}

Point View::makeGlobal(Point local) const {
  for (const View* v = this; v; v = v->owner_) local = local + v->origin_;
  return local;
}

Point View::makeLocal(Point global) const {
  for (const View* v = this; v; v = v->owner_) global = global - v->origin_;
  return global;
}

bool View::containsMouse(const Event& e) const {
  return extent().contains(makeLocal(e.mouse.where));
}

void View::setState(std::uint16_t flags, bool enable) {
  std::uint16_t before = state_;
  if (enable)
    state_ |= flags;
  else
    state_ &= ~flags;
  if ((flags & sfVisible) && owner_ && enable != bool(before & sfVisible)) {
    // Hiding the current view makes the owner select another; the old state is compared so that
    // hiding it again does not repeat this.
    if (!enable && owner_->current() == this) owner_->selectNext(true);
  }
  redraw();
}

void View::select() {
  if (owner_) owner_->setCurrent(this);
}

Attr View::color(std::uint8_t index) const {
  const View* v = this;
  for (; v->owner_; v = v->owner_) {
    std::string_view table = v->palette();
    if (table.empty()) continue;
    if (index == 0 || index > table.size()) return kErrorAttr;
    // The entry found becomes the index for the next table up: index 3 in a table 4, 5, 5 gives 5,
    // which the owner's table then maps.
    index = static_cast<std::uint8_t>(table[index - 1]);
    if (index == 0) return kErrorAttr;
  }
  // The root: the application palette turns the index into an attribute. Its length is its
  // own, so an empty palette maps nothing.
  if (const auto* a = dynamic_cast<const Application*>(v)) {
    std::string_view table = a->appPalette();
    if (index == 0 || index > table.size()) return kErrorAttr;
    Attr attr = static_cast<Attr>(table[index - 1]);
    return attr == 0 ? kErrorAttr : attr;
  }
  // Under any other root the index itself, after the root's own table if it has one, serves as the
  // attribute.
  std::string_view table = v->palette();
  if (!table.empty()) {
    if (index == 0 || index > table.size()) return kErrorAttr;
    index = static_cast<std::uint8_t>(table[index - 1]);
  }
  return index;
}

void View::redraw() const {
  if (Application* a = app()) a->invalidate();
}

void View::handleEvent(Event& /*e*/) {}

bool View::valid(Command /*c*/) {
  return true;
}

void View::endModal(Command c) const {
  if (Application* a = app()) a->endModal(c);
}

void View::post(Command c, void* info) const {
  if (Application* a = app()) a->putEvent(command(c, info));
}

bool View::nextEvent(Event& e) const {
  Application* a = app();
  return (a != nullptr) && a->getEvent(e);
}

bool View::trackMouse(Event& e) const {
  Application* a = app();
  while (a && a->getEvent(e)) {
    if (e.isKey()) {
      // Put back so the key is handled after tracking ends instead of being lost.
      a->putEvent(e);
      return false;
    }
    if (e.type == EventType::MouseMove || e.type == EventType::MouseUp) return true;
  }
  return false;
}

}  // namespace tui
