#pragma once
// A group owns child views in insertion order, which is also their drawing order (later
// children on top) and their Tab order. One child at a time is current: it gets the
// keyboard and the commands.

#include <functional>
#include <memory>
#include <vector>

#include "tui/views/view.h"

namespace tui {

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  // Inserts `v` on top of the other children and returns it. A view with ofCenterX /
  // ofCenterY is centred in this group as it is inserted. The first selectable child
  // inserted becomes current.
  template <class T>
  T* insert(std::unique_ptr<T> v) {
    T* p = v.get();
    insertView(std::unique_ptr<View>(std::move(v)));
    // The analyzer takes the moved-from pointer handed to insertView for one freed here.
    return p;  // NOLINT(clang-analyzer-cplusplus.NewDelete)
  }
  // Takes `v` out of the group and hands it back; the next selectable child becomes current.
  std::unique_ptr<View> remove(View* v);
  // Removes and destroys `v`.
  void destroy(View* v) { remove(v); }

  const std::vector<std::unique_ptr<View>>& children() const { return children_; }
  View* current() const { return current_; }
  // Makes `v` (a child, or nullptr) the current view.
  void setCurrent(View* v);
  // Moves the focus to the next (or previous) selectable child in insertion order.
  void selectNext(bool forwards);
  // Moves `v` to the top of the drawing order.
  void bringToFront(View* v);
  // Moves `v` in the drawing order to just above `below` (both children), under every child
  // that was above `below`.
  void placeAbove(View* v, View* below);

  // Which handling a focused event is in, for views that act on keys left over by the
  // current view (hot letters of buttons and labels).
  enum class Phase { Focused, PreProcess, PostProcess };
  Phase phase() const { return phase_; }

  void draw(Canvas& c) override;
  void handleEvent(Event& e) override;
  bool valid(Command c) override;
  void setState(std::uint16_t flags, bool enable) override;
  void changeBounds(const Rect& r) override;

  // Runs `v`, which must be a child, as a modal view until it ends; returns its command.
  Command execView(View* v);

 protected:
  virtual void insertView(std::unique_ptr<View> v);
  // Draws what lies under the children (nothing by default).
  virtual void drawBackground(Canvas& /*c*/) {}
  static void drawShadow(Canvas& c, const View& v);

  std::vector<std::unique_ptr<View>> children_;
  View* current_ = nullptr;
  Phase phase_ = Phase::Focused;
};

}  // namespace tui
