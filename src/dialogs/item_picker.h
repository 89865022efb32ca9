#pragma once
// The item picker: every register item in a sorted list with a find line that jumps to the
// first line at or after what has been typed; the one place where the user chooses an item.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stock/item_filter.h"
#include "stock/item_levels.h"
#include "stock/item_list.h"
#include "tui/input/commands.h"
#include "tui/input/keys.h"
#include "tui/views/dialog.h"
#include "tui/views/list_box.h"

namespace tui {
class Application;
class InputLine;
class StaticText;
}  // namespace tui

namespace qb {

// What marks an item at or below its minimum in the free column left of its line.
inline constexpr std::uint8_t LowStockMark = '!';

// A list box that shows an ItemList in place, whole or only the lines at the positions given;
// the list, the positions (and the levels, when given) must outlive it. An item whose levels
// (found by the log name its line was listed with) say it is low at the quantity its line shows
// has LowStockMark in the column left of its text; the text itself and the order of the lines
// are the list's.
class ItemListBox : public tui::ListBox {
 public:
  ItemListBox(const tui::Rect& bounds, tui::ScrollBar* vbar, const ItemList& items,
              const LevelsByLogName* levels = nullptr);
  std::string getText(int i, int maxWidth) const override;
  // Whether line i is an item at or below its minimum.
  bool isLow(int i) const;
  void draw(tui::Canvas& c) override;

  // Shows only the lines at `positions` (ascending), or the whole list for nullptr; the focus
  // moves to list line `focusOn`, or the first shown after it, or past the last shown.
  void showOnly(const std::vector<std::uint32_t>* positions, std::size_t focusOn);
  // The position in the list of shown line i (i itself when the whole list shows).
  std::size_t positionOf(std::size_t i) const;
  // The shown line of the list's first line at or after `position`; itemCount() when none.
  int shownLineAt(std::size_t position) const;

 private:
  const ItemList& items_;
  const LevelsByLogName* levels_;
  const std::vector<std::uint32_t>* shown_ = nullptr;
};

// A key that ends the picker with its own command on the focused line, as OK does (F9's list
// gives the commands that act on one item so).
struct PickerKey {
  tui::KeyCode key = tui::kbNoKey;
  tui::Command command = 0;
};

// A hint that names such keys: `text` over columns x to right - 1 of dialog row y.
struct PickerHint {
  int y = 0;
  int x = 0;
  int right = 0;
  std::string_view text;
};

// What a picker offers beyond choosing with OK: its own keys and the hints that name them.
struct PickerActions {
  std::span<const PickerKey> keys;
  std::span<const PickerHint> hints;
};

// Where a picker stood when it ended, to open it there again over a list made anew: the find
// line's and the filter's text, whether the filter had the focus, the top row shown, and the
// focused item with the items shown next to it, by their log names (numbers change when an item
// is removed).
struct PickerPlace {
  std::string find;
  std::string filter;
  bool inFilter = false;
  int top = 0;
  std::string focused;
  std::string next;
  std::string previous;
};

// 75 x 22, centred, titled "Stationery List": the list with its scroll bar and column
// heading, the find line with its label, the filter (row 16) with the count of the lines it
// shows beside it ("9 of 120"), the hint, OK (default) and Cancel. The list box has the focus,
// on its first line. `items` must not be empty and must outlive the dialog, as must `levels`
// (nullptr: no item is marked low).
class ItemPickerDialog : public tui::Dialog {
 public:
  // With `actions` (which must outlive the dialog), each of its keys ends the dialog with its
  // command while a line shows, and its hints are inserted after the others.
  explicit ItemPickerDialog(const ItemList& items, const LevelsByLogName* levels = nullptr,
                            const PickerActions* actions = nullptr);

  ItemListBox& listBox() const { return *list_; }
  tui::InputLine& findLine() const { return *find_; }
  tui::InputLine& filterLine() const { return *filter_; }
  // The record number of the focused line (the last line shown while the focus lies beyond
  // it); 0 when the line yields no number or the filter shows no line.
  std::uint16_t chosenItem() const;

  // Before the normal handling, every key with a character code of 32 to 128, and every
  // Backspace or Delete, moves the list's focus to the first line not less than the find
  // line's text with that character appended (or its last character removed), or the first
  // line shown after it. The key is then handled as usual, whichever control has the focus,
  // but for the filter line: what is typed there goes to the filter alone. After every event
  // a changed filter text narrows the list to the lines ItemFilter keeps, the focus staying
  // on the same item while it shows (a filter without words shows the whole list again). Up,
  // Down, PgUp and PgDn in the filter line move through the list.
  void handleEvent(tui::Event& e) override;

  // Where the dialog stands now.
  PickerPlace place() const;
  // Opens at `place`: the find line and the filter hold its texts, the list is filtered so, and
  // the focus is on its item; on the item shown after it when that one is gone or no longer
  // shown (removed, or its description changed past the filter), else on the one before it.
  void goTo(const PickerPlace& place);

 private:
  void applyFilter();
  // The steps of handleEvent: an action key ends the dialog; Up, Down, PgUp, PgDn in the filter
  // move the list (both true when they took the event); a find key moves the list's focus.
  bool takeActionKey(tui::Event& e);
  bool moveFromFilter(tui::Event& e);
  void findAsTyped(const tui::Event& e);
  // The list position of the line listing the item of `logName`, if any.
  std::optional<std::size_t> positionOfItem(std::string_view logName) const;
  // The log name of shown line i ("" when there is none).
  std::string logNameOfShown(int i) const;

  const ItemList& items_;
  const PickerActions* actions_;
  ItemListBox* list_;
  tui::InputLine* find_;
  tui::InputLine* filter_;
  tui::StaticText* count_;
  // Made with the dialog: folding 65,535 descriptions takes about 10 ms, mostly in reading each
  // list line once in sorted (not memory) order, which the first filter key could not also
  // afford within its 20 ms.
  ItemFilter index_;
  std::string filtered_;  // the filter text the list shows
  std::vector<std::uint32_t> shown_;
  bool filtering_ = false;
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

// How a browse of the list ended: with OK, Cancel, or one of its keys' commands, on `item`
// (number 0 when no line was shown, or after Cancel).
struct Browsed {
  tui::Command command = tui::cmCancel;
  PickedItem item;
};

// PickStockItem with `actions`, opened at `place` (goTo) and leaving in it where it ended. Number
// 0 and cmCancel when no item could be listed (reported as PickStockItem does).
Browsed BrowseStockItems(tui::Application& app, const PickerActions& actions, PickerPlace& place);
// PickStockItem's record number.
std::uint16_t PickItem(tui::Application& app);

}  // namespace qb
