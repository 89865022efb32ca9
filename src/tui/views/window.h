#pragma once
// A window: a group inside a frame with a title, a close icon and a zoom icon; moved by
// its title row and sized by its lower right corner with the mouse.

#include <string>

#include "tui/views/group.h"

namespace tui {

class Frame;
class ScrollBar;

enum WindowFlag : std::uint8_t { wfMove = 1, wfGrow = 2, wfClose = 4, wfZoom = 8 };

enum class WindowColors { Blue, Cyan, Gray };

class Window : public Group {
 public:
  // A window with the given title (at most 80 characters are kept) and number; number 0
  // shows no number in the frame.
  Window(const Rect& bounds, std::string_view title, int number);

  const std::string& title() const { return title_; }
  int number() const { return number_; }
  std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
  WindowColors colors = WindowColors::Blue;

  // Zooms to the owner's whole extent (whatever its size, so the window is whole on screen),
  // or back to the rectangle it had before, made to fit the owner: no larger than it, and
  // moved inside it.
  void zoom();
  // Follows a change of the owner's size from `oldSize`: a zoomed window keeps filling the
  // owner; any other keeps its size and is moved back inside as far as it fits (its top left
  // corner first).
  virtual void ownerResized(Point oldSize);
  // True when the window fills an owner of size `ownerSize` (the owner's size by default).
  bool zoomed(Point ownerSize) const;
  bool zoomed() const;
  // Asks the window's views whether it may close, and closes it.
  void close();
  // Makes the window's standard scroll bar, inserts it and returns it: a vertical one on the
  // right border (rows 1 to height-2), a horizontal one on the bottom border (columns 2 to
  // width-3); both follow the window's edges as it changes size. With `handleKeys` the bar
  // is offered every key after the focused view.
  ScrollBar* standardScrollBar(bool vertical, bool handleKeys);

  std::string_view palette() const override;
  void handleEvent(Event& e) override;
  void setState(std::uint16_t bits, bool enable) override;
  void sizeLimits(Point& min, Point& max) const override;
  void draw(Canvas& c) override;

  // Tracks the mouse from a press on the title row (move) or the corner (resize).
  void dragMove(const Event& down);
  void dragResize(const Event& down);

 protected:
  // `r` moved so that as much of it as fits lies inside the owner's `size`, its top left
  // corner first; its size stays.
  static Rect keptInside(Rect r, Point size);

  std::string title_;
  int number_;
  Rect zoomRect_;
  Frame* frame_ = nullptr;
};

class Frame : public View {
 public:
  explicit Frame(const Rect& bounds);
  void draw(Canvas& c) override;
  void handleEvent(Event& e) override;
};

}  // namespace tui
