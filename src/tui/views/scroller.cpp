/*
 * Keeps a scroll offset for content larger than the view. Where a bar exists its value is the
 * source and delta a copy that scrollDraw refreshes; without one, scrollTo clamps and stores delta
 * itself. Resizing, limit changes and broadcasts from the bars therefore end in scrollDraw.
 */
#include "tui/views/scroller.h"

#include <algorithm>

#include "tui/views/scroll_bar.h"

namespace tui {

namespace {
constexpr int kWheelLines = 3;
}

Scroller::Scroller(const Rect& bounds, ScrollBar* hbar, ScrollBar* vbar)
    : View(bounds), hbar_(hbar), vbar_(vbar) {
  options |= ofSelectable;
  showBars(false);
}

std::string_view Scroller::palette() const {
  return "\x06\x07";
}

void Scroller::showBars(bool show) {
  for (ScrollBar* b : {hbar_, vbar_})
    if (b && b->visible() != show) b->setState(sfVisible, show);
}

void Scroller::setState(std::uint16_t flags, bool enable) {
  // Comes first, because getState below must see the new flags.
  View::setState(flags, enable);
  if (flags & (sfActive | sfSelected)) showBars(getState(sfActive | sfSelected));
}

void Scroller::changeBounds(const Rect& r) {
  View::changeBounds(r);
  setLimit(limit.x, limit.y);
}

void Scroller::setLimit(int x, int y) {
  limit = {x, y};
  // Content 100 wide in a view 80 wide gives range 0..20 and page step 79; content narrower than
  // the view gives 0..0.
  if (hbar_)
    hbar_->setParams(hbar_->value(), 0, std::max(0, x - width()), std::max(1, width() - 1), 1);
  if (vbar_)
    vbar_->setParams(vbar_->value(), 0, std::max(0, y - height()), std::max(1, height() - 1), 1);
  // The bars tell their owner of a change; the scroller may live elsewhere, so it follows
  // them here as well.
  scrollDraw();
}

void Scroller::scrollTo(int x, int y) {
  if (hbar_)
    hbar_->setValue(x);
  else
    delta.x = std::clamp(x, 0, std::max(0, limit.x - width()));
  if (vbar_)
    vbar_->setValue(y);
  else
    delta.y = std::clamp(y, 0, std::max(0, limit.y - height()));
  scrollDraw();
  // Without bars delta is already set, so scrollDraw sees no difference and would not redraw.
  redraw();
}

void Scroller::scrollDraw() {
  Point d{hbar_ ? hbar_->value() : delta.x, vbar_ ? vbar_->value() : delta.y};
  if (d != delta) {
    delta = d;
    redraw();
  }
}

void Scroller::draw(Canvas& c) {
  c.fill(extent(), ' ', color(1));
}

void Scroller::handleEvent(Event& e) {
  View::handleEvent(e);
  // The check of info keeps a broadcast without a sender from matching an absent bar.
  if (e.type == EventType::Broadcast && e.command == cmScrollBarChanged && e.info &&
      (e.info == hbar_ || e.info == vbar_)) {
    scrollDraw();
  } else if (e.type == EventType::MouseWheel && vbar_) {
    vbar_->setValue(vbar_->value() + e.mouse.wheel * kWheelLines);
    e.clear();
  }
}

}  // namespace tui
