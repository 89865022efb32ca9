/*
 * Holds the windows above a patterned background and decides which one is active. A selectable
 * view becomes current as soon as it is inserted, and cmNext is looked at only after the group has
 * had the event.
 */
#include "tui/views/desktop.h"

#include <algorithm>

#include "tui/views/window.h"

namespace tui {

void Background::draw(Canvas& c) {
  c.fill(extent(), pattern_, color(1));
}

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  options |= ofSelectable;
  insert(std::make_unique<Background>(extent(), 0xB0));
}

void Desktop::insertView(std::unique_ptr<View> v) {
  View* p = v.get();
  // The move empties v, so p keeps the view reachable for the selection.
  Group::insertView(std::move(v));
  if (p->selectable()) setCurrent(p);
}

Window* Desktop::insertWindow(std::unique_ptr<Window> w) {
  return insert(std::move(w));
}

Window* Desktop::activeWindow() const {
  return dynamic_cast<Window*>(current_);
}

void Desktop::nextWindow() {
  for (auto& c : children_) {
    if (c.get() != current_ && c->selectable() && c->visible() && dynamic_cast<Window*>(c.get())) {
      View* v = c.get();
      // Bringing the chosen window to the front leaves another one lowest, so repeated calls go
      // round all windows.
      setCurrent(v);
      bringToFront(v);
      return;
    }
  }
}

void Desktop::handleEvent(Event& e) {
  Group::handleEvent(e);
  if (e.type == EventType::Command && e.command == cmNext) {
    nextWindow();
    e.clear();
  }
}

void Desktop::changeBounds(const Rect& r) {
  Rect before = bounds();
  Group::changeBounds(r);
  if (before.size() == size()) return;
  // Windows stay reachable: each follows the new size as its kind does (see ownerResized).
  for (auto& c : children_)
    if (auto* w = dynamic_cast<Window*>(c.get())) w->ownerResized(before.size());
}

}  // namespace tui
