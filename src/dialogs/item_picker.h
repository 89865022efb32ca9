#pragma once
// The item picker: every register item in a sorted list with a find line that jumps to the
// first line at or after what has been typed; the one place where the user chooses an item.

#include <cstdint>
#include <string>

#include "stock/item_levels.h"
#include "stock/item_list.h"
#include "tui/views/dialog.h"
#include "tui/views/list_box.h"

namespace tui {
class Application;
class InputLine;
}  // namespace tui

namespace qb {

// What marks an item at or below its minimum in the free column left of its line.
inline constexpr std::uint8_t LowStockMark = '!';

// A list box that shows an ItemList in place; the list (and the levels, when given) must outlive
// it. An item whose levels (found by the log name its line was listed with) say it is low at the
// quantity its line shows has LowStockMark in the column left of its text; the text itself and
// the order of the lines are the list's.
class ItemListBox : public tui::ListBox {
 public:
  ItemListBox(const tui::Rect& bounds, tui::ScrollBar* vbar, const ItemList& items,
              const LevelsByLogName* levels = nullptr);
  std::string getText(int i, int maxWidth) const override;
  // Whether line i is an item at or below its minimum.
  bool isLow(int i) const;
  void draw(tui::Canvas& c) override;

 private:
  const ItemList& items_;
  const LevelsByLogName* levels_;
};

// 75 x 22, centred, titled "Stationery List": the list with its scroll bar and column
// heading, the find line with its label, the hint, OK (default) and Cancel. The list box has
// the focus, on its first line. `items` must not be empty and must outlive the dialog, as must
// `levels` (nullptr: no item is marked low).
class ItemPickerDialog : public tui::Dialog {
 public:
  explicit ItemPickerDialog(const ItemList& items, const LevelsByLogName* levels = nullptr);

  ItemListBox& listBox() const { return *list_; }
  tui::InputLine& findLine() const { return *find_; }
  // The record number of the focused line (the last line while the focus lies beyond it);
  // 0 when the line yields no number.
  std::uint16_t chosenItem() const;

  // Before the normal handling, every key with a character code of 32 to 128, and every
  // Backspace or Delete, moves the list's focus to the first line not less than the find
  // line's text with that character appended (or its last character removed). The key is
  // then handled as usual, whichever control has the focus.
  void handleEvent(tui::Event& e) override;

 private:
  const ItemList& items_;
  ItemListBox* list_;
  tui::InputLine* find_;
};

// The item chosen in the picker: its record number (0: none) and the log name its line was
// listed with, which tells whether record `number` still holds it (ReadPickedRecord).
struct PickedItem {
  std::uint16_t number = 0;
  std::string logName;
};

// Lists the register (BuildItemList) with the items' levels (ReadAllLevels, its damaged lines
// left to the Levels command to report) and runs the picker on the desktop. Returns the chosen
// item after OK, number 0 after Cancel, Esc or the close box. Reports "No stationery found"
// and returns number 0, showing no dialog, when no item could be listed; when the register
// lock could not be had, the lock's message is the only one.
PickedItem PickStockItem(tui::Application& app);
// PickStockItem's record number.
std::uint16_t PickItem(tui::Application& app);

}  // namespace qb
