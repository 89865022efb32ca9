#pragma once
// A list box: a column (or several) of text lines, one of them focused. It shows a list it
// does not own: either a vector of strings given by pointer (setList), or, in a derived
// class, any list of itemCount() lines through getText(). Nothing is copied, so a long
// list costs nothing to show.

#include <string>
#include <string_view>
#include <vector>

#include "tui/views/view.h"

namespace tui {

class ScrollBar;

// Broadcast to the owner when a line is double-clicked (info: the list box). The list box
// itself chooses nothing; a dialog may listen for it.
inline constexpr Command cmListItemSelected = 57;

class ListBox : public View {
 public:
  // `columns` columns of height() lines each (1 for a plain list); `vbar` (may be null) is a
  // scroll bar in the same group that follows the focused line and moves it.
  ListBox(const Rect& bounds, int columns, ScrollBar* vbar);

  // Shows `items` (not owned; it must outlive the list box or be replaced first), focused
  // on its first line with that line at the top. Null shows an empty list.
  void setList(const std::vector<std::string>* items);
  const std::vector<std::string>* list() const { return list_; }

  // The number of lines. Derived classes that serve their own lines set it and override
  // getText; the focus and the top line are kept within the new count.
  int itemCount() const { return count_; }
  void setItemCount(int count);
  // The text of line i (0 <= i < itemCount()), at most maxWidth characters of it are shown.
  virtual std::string getText(int i, int maxWidth) const;

  // The focused line: 0 .. itemCount(); itemCount() is the position beyond the last line,
  // which marks no line.
  int focusedItem() const { return focused_; }
  // Focuses line i (clamped to 0 .. itemCount()). A line above the visible ones becomes the
  // top line, one below them the bottom line; otherwise the list does not scroll.
  // Broadcasts cmListItemFocused (info: the list box) to the owner when the focus moved.
  void focusItem(int i);
  // The first line shown.
  int topItem() const { return top_; }
  // Scrolls so line i is the top line (clamped so the list stays filled); the focus stays.
  void setTopItem(int i);
  int columns() const { return columns_; }
  // Lines on screen at once, and the step of PgUp / PgDn: height() x columns().
  int visibleItems() const { return height() * columns_; }
  ScrollBar* vScrollBar() const { return vbar_; }

  // A double click on line i: broadcasts cmListItemSelected; chooses nothing.
  virtual void selectItem(int i);

  // Each line from one column in from its left edge. The focused line in the focused colour
  // while the list has the focus, in the selected colour while another control has it.
  void draw(Canvas& c) override;
  // Keys: Up, Down, PgUp, PgDn (a page is visibleItems()), Home and Ctrl+PgUp (first line),
  // End and Ctrl+PgDn (last line), Left and Right by a column when there are several. All
  // other keys, letters and Space among them, are left alone. Mouse: a press focuses the
  // line under it and dragging moves the focus; a double click focuses and calls
  // selectItem; the wheel scrolls three lines.
  void handleEvent(Event& e) override;
  // 1 normal, 2 focused line (list focused), 3 selected line (list not focused), 4 divider.
  std::string_view palette() const override;

 private:
  void updateBar();
  // The line under a point in local coordinates, clamped to the lines there are.
  int itemAt(Point p) const;
  int columnWidth() const;
  void track();

  const std::vector<std::string>* list_ = nullptr;
  ScrollBar* vbar_;
  int columns_;
  int count_ = 0;
  int focused_ = 0;
  int top_ = 0;
  bool updatingBar_ = false;
};

}  // namespace tui
