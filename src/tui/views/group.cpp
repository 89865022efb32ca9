#include "tui/views/group.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>

#include "tui/views/application.h"

namespace tui {

namespace {

// The children with all of `options` (all of them for 0) at the start of a dispatch, kept in
// place for the usual number of views, so that handing a key, a command or a broadcast on
// takes no memory: the user can close windows and end the program however short it runs.
class ChildList {
 public:
  ChildList(const std::vector<std::unique_ptr<View>>& children, std::uint16_t options) {
    for (const auto& c : children)
      if ((c->options & options) == options) add(c.get());
  }
  std::span<View* const> views() const {
    return more_.empty() ? std::span<View* const>(few_.data(), size_)
                         : std::span<View* const>(more_);
  }
  auto begin() const { return views().begin(); }
  auto end() const { return views().end(); }

 private:
  void add(View* v) {
    if (more_.empty() && size_ < few_.size()) {
      few_[size_++] = v;
      return;
    }
    if (more_.empty()) more_.assign(few_.begin(), few_.end());
    more_.push_back(v);
    ++size_;
  }
  std::array<View*, 32> few_{};
  std::vector<View*> more_;
  std::size_t size_ = 0;
};

}  // namespace

Group::Group(const Rect& bounds) : View(bounds) {}

Group::~Group() {
  // Children go in reverse order of insertion, and none of them may reach back into a
  // half-destroyed group.
  current_ = nullptr;
  while (!children_.empty()) children_.pop_back();
}

void Group::insertView(std::unique_ptr<View> v) {
  View* p = v.get();
  p->owner_ = this;
  const Point centred = centredOrigin(p->size(), size());
  if (p->options & ofCenterX) p->origin_.x = centred.x;
  if (p->options & ofCenterY) p->origin_.y = centred.y;
  children_.push_back(std::move(v));
  if (state_ & sfActive) p->setState(sfActive, true);
  if ((state_ & sfExposed) && p->visible()) p->setState(sfExposed, true);
  if (!current_ && p->selectable() && p->visible()) setCurrent(p);
  redraw();
}

std::unique_ptr<View> Group::remove(View* v) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [v](const std::unique_ptr<View>& c) { return c.get() == v; });
  if (it == children_.end()) return nullptr;
  if (current_ == v) {
    v->setState(sfSelected | sfFocused, false);
    current_ = nullptr;
  }
  std::unique_ptr<View> out = std::move(*it);
  children_.erase(it);
  redraw();
  out->owner_ = nullptr;
  if (!current_) {
    // The topmost selectable view that is left takes over.
    const auto top = std::find_if(children_.rbegin(), children_.rend(), [](const auto& child) {
      return child->selectable() && child->visible();
    });
    if (top != children_.rend()) setCurrent(top->get());
  }
  return out;
}

void Group::setCurrent(View* v) {
  if (current_ == v) return;
  if (current_) {
    View* old = current_;
    current_ = nullptr;
    old->setState(sfSelected | sfFocused, false);
  }
  current_ = v;
  if (v) {
    v->setState(sfSelected, true);
    if (state_ & sfFocused || !owner_) v->setState(sfFocused, true);
    if (v->options & ofTopSelect) bringToFront(v);
  }
  redraw();
}

void Group::selectNext(bool forwards) {
  if (children_.empty()) return;
  int n = static_cast<int>(children_.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (children_[i].get() == current_) start = i;
  if (start < 0) start = forwards ? n - 1 : 0;
  for (int step = 1; step <= n; ++step) {
    int i = ((start + (forwards ? step : -step)) % n + n) % n;
    View* c = children_[i].get();
    if (c->selectable() && c->visible()) {
      setCurrent(c);
      return;
    }
  }
}

void Group::bringToFront(View* v) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [v](const std::unique_ptr<View>& c) { return c.get() == v; });
  if (it == children_.end() || it + 1 == children_.end()) return;
  std::unique_ptr<View> keep = std::move(*it);
  children_.erase(it);
  children_.push_back(std::move(keep));
  redraw();
}

void Group::placeAbove(View* v, View* below) {
  auto find = [this](View* w) {
    return std::find_if(children_.begin(), children_.end(),
                        [w](const std::unique_ptr<View>& c) { return c.get() == w; });
  };
  auto it = find(v);
  if (it == children_.end() || find(below) == children_.end() || v == below) return;
  std::unique_ptr<View> keep = std::move(*it);
  children_.erase(it);
  children_.insert(find(below) + 1, std::move(keep));
  redraw();
}

void Group::drawShadow(Canvas& c, const View& v) {
  Rect b = v.bounds();
  auto darken = [&c](int x, int y) { c.setAttr(x, y, 0x08); };
  for (int y = b.a.y + 1; y <= b.b.y; ++y)
    for (int x = b.b.x; x < b.b.x + 2; ++x) darken(x, y);
  for (int x = b.a.x + 2; x < b.b.x; ++x) darken(x, b.b.y);
}

void Group::draw(Canvas& c) {
  drawBackground(c);
  for (auto& child : children_) {
    if (!child->visible()) continue;
    Canvas sc = c.sub(child->bounds());
    try {
      child->draw(sc);
    } catch (const std::bad_alloc&) {
      // Drawn what it could: the view is blank in its colour, so that nothing of what was on
      // screen before stays there in its place, and the views after it are drawn.
      sc.fill(child->extent(), ' ', child->color(1));
      if (Application* a = app()) a->noteOutOfMemory();
    }
    if (child->getState(sfShadow)) drawShadow(c, *child);
  }
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one branch per event kind and phase
void Group::handleEvent(Event& e) {
  View::handleEvent(e);
  auto deliver = [&e](View* v) {
    if (v && !(v->state() & sfDisabled)) v->handleEvent(e);
  };
  switch (e.type) {
    case EventType::KeyDown:
    case EventType::Command: {
      // Copies of the child lists: a handler may insert or remove views.
      const ChildList pre(children_, ofPreProcess);
      const ChildList post(children_, ofPostProcess);
      phase_ = Phase::PreProcess;
      for (View* v : pre) {
        if (e.type == EventType::Nothing) break;
        deliver(v);
      }
      phase_ = Phase::Focused;
      if (e.type != EventType::Nothing) deliver(current_);
      phase_ = Phase::PostProcess;
      for (View* v : post) {
        if (e.type == EventType::Nothing) break;
        deliver(v);
      }
      phase_ = Phase::Focused;
      break;
    }
    case EventType::Paste:
      // Pasted text is for the focused view alone: no hot letter, shortcut or default
      // button ever hears it.
      deliver(current_);
      break;
    case EventType::Broadcast: {
      const ChildList all(children_, 0);
      for (View* v : all) {
        if (e.type == EventType::Nothing) break;
        deliver(v);
      }
      break;
    }
    case EventType::MouseDown:
    case EventType::MouseUp:
    case EventType::MouseMove:
    case EventType::MouseWheel: {
      Point p = makeLocal(e.mouse.where);
      // The topmost visible child under the mouse takes it, unless it is disabled.
      const auto hit = std::find_if(children_.rbegin(), children_.rend(), [p](const auto& child) {
        return child->visible() && child->bounds().contains(p);
      });
      if (hit == children_.rend()) break;
      View* v = hit->get();
      if (v->state() & sfDisabled) break;
      if (e.type == EventType::MouseDown && v->selectable() && current_ != v) v->select();
      v->handleEvent(e);
      break;
    }
    case EventType::Nothing:
      break;
  }
}

bool Group::valid(Command c) {
  for (auto& child : children_)
    if (!child->valid(c)) return false;
  return true;
}

void Group::setState(std::uint16_t flags, bool enable) {
  View::setState(flags, enable);
  if (flags & (sfActive | sfDragging | sfExposed))
    for (auto& c : children_) c->setState(flags & (sfActive | sfDragging | sfExposed), enable);
  if ((flags & sfFocused) && current_) current_->setState(sfFocused, enable);
}

void Group::changeBounds(const Rect& r) {
  Point delta = r.size() - size();
  origin_ = r.a;
  size_ = r.size();
  if (delta.x || delta.y)
    for (auto& c : children_) c->changeBounds(c->grownBounds(delta));
  redraw();
}

Command Group::execView(View* v) {
  Application* a = app();
  if (!a) return cmCancel;
  return a->execView(v);
}

}  // namespace tui
