#pragma once
// A scroller: a view onto part of a larger content area, kept in step with a horizontal and
// a vertical scroll bar (either may be null). Derived views draw the content from `delta`
// on. The bars show only while the scroller is active and selected.

#include <string_view>

#include "tui/views/view.h"

namespace tui {

class ScrollBar;

class Scroller : public View {
 public:
  // The bars belong to the scroller's owner (usually the window's standard bars); they are
  // hidden until the scroller is both active and selected.
  Scroller(const Rect& bounds, ScrollBar* hbar, ScrollBar* vbar);

  // The scroll offset: the first column and the first line shown, from 0. Follows the bars.
  Point delta;
  // The content size in columns and lines. Setting it directly only stores the numbers;
  // setLimit hands them to the bars.
  Point limit;

  ScrollBar* hScrollBar() const { return hbar_; }
  ScrollBar* vScrollBar() const { return vbar_; }

  // Stores the limit and sets both bars: range 0 .. max(0, limit - size), page step
  // size - 1, arrow step 1. A bar beyond its new range moves to the range's end, and the
  // offset with it.
  void setLimit(int x, int y);
  // Scrolls to offset (x, y), kept within the bars' ranges (within the limit without bars).
  void scrollTo(int x, int y);

  // Blanks in the normal colour; derived views draw their content.
  void draw(Canvas& c) override;
  // Follows cmScrollBarChanged from its bars; the wheel scrolls the vertical bar.
  void handleEvent(Event& e) override;
  // Shows or hides the bars as the scroller becomes (or stops being) active and selected.
  void setState(std::uint16_t flags, bool enable) override;
  // Applies the limit again for the new size.
  void changeBounds(const Rect& r) override;
  // 1 normal, 2 selected.
  std::string_view palette() const override;

 protected:
  // Takes the offset from the bars and redraws when it changed.
  virtual void scrollDraw();

 private:
  void showBars(bool show);

  ScrollBar* hbar_;
  ScrollBar* vbar_;
};

}  // namespace tui
