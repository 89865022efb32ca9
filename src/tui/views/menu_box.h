#pragma once
// The box of a pulled-down menu: a framed list of items, each " text" with its key text
// right-aligned, separators as lines across the box, the selected item highlighted.
// The box only draws and answers where its items are; the menu bar's session drives it.

#include <vector>

#include "tui/views/menu.h"
#include "tui/views/view.h"

namespace tui {

class MenuBox : public View {
 public:
  // A box showing `items`, which must outlive it. The box casts a shadow.
  MenuBox(const Rect& bounds, const std::vector<MenuItem>& items);

  // The size a box for `items` needs: the longest " text" plus, where an item has one,
  // two blanks and its key text (or the submenu arrow), one blank, and the frame.
  static Point sizeFor(const std::vector<MenuItem>& items);
  // Bounds for a box for `items` with its top left corner at `at`, moved left and up as
  // far as needed (and possible) to lie within `limits`.
  static Rect boundsFor(const std::vector<MenuItem>& items, Point at, const Rect& limits);

  const std::vector<MenuItem>& items() const { return *items_; }
  // The highlighted item, -1 for none.
  int selected() const { return selected_; }
  void setSelected(int index);
  // The item on the row of local point `p` inside the frame (separators included), or -1.
  int itemAt(Point p) const;

  void draw(Canvas& c) override;
  std::string_view palette() const override;

 private:
  const std::vector<MenuItem>* items_;
  int selected_ = -1;
};

}  // namespace tui
