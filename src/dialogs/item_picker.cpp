#include "dialogs/item_picker.h"

#include <memory>
#include <string>

#include "dialogs/form.h"
#include "stock/register_lock.h"
#include "sys/reporter.h"
#include "tui/views/application.h"
#include "tui/views/canvas.h"
#include "tui/views/desktop.h"
#include "tui/views/input_line.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/static_text.h"

namespace qb {

namespace {

constexpr int FindChars = 80;
constexpr std::uint8_t BackspaceScan = 14;
constexpr std::uint8_t DeleteScan = 83;

std::string Heading() {
  std::string h = "Description";
  h.resize(54, ' ');
  return h + "    Quantity";
}

}  // namespace

ItemListBox::ItemListBox(const tui::Rect& bounds, tui::ScrollBar* vbar, const ItemList& items,
                         const LevelsByLogName* levels)
    : tui::ListBox(bounds, 1, vbar), items_(items), levels_(levels) {
  setItemCount(static_cast<int>(items.size()));
  focusItem(0);
}

std::string ItemListBox::getText(int i, int maxWidth) const {
  if (i < 0 || static_cast<std::size_t>(i) >= items_.size() || maxWidth <= 0) return {};
  return std::string(
      items_[static_cast<std::size_t>(i)].substr(0, static_cast<std::size_t>(maxWidth)));
}

bool ItemListBox::isLow(int i) const {
  if (levels_ == nullptr || levels_->empty() || i < 0 ||
      static_cast<std::size_t>(i) >= items_.size())
    return false;
  const std::string_view line = items_[static_cast<std::size_t>(i)];
  const auto found = levels_->find(std::string(items_.logNameOf(ItemNumberOfLine(line))));
  if (found == levels_->end()) return false;
  const std::optional<std::int16_t> quantity = ItemQuantityOfLine(line);
  return quantity && IsLow(found->second, *quantity);
}

void ItemListBox::draw(tui::Canvas& c) {
  tui::ListBox::draw(c);
  // Only the lines on the screen are looked up, however long the list.
  for (int row = 0; row < height(); ++row) {
    const int i = topItem() + row;
    if (i >= itemCount()) break;
    if (!isLow(i)) continue;
    const bool focusedLine = i == focusedItem();
    c.put(0, row, LowStockMark, color(focusedLine ? (focused() ? 2 : 3) : 1));
  }
}

ItemPickerDialog::ItemPickerDialog(const ItemList& items, const LevelsByLogName* levels)
    : tui::Dialog({0, 0, 75, 22}, "Stationery List"), items_(items) {
  using tui::Rect;
  options |= tui::ofCentered;
  auto* bar = insert(std::make_unique<tui::ScrollBar>(Rect{70, 3, 71, 14}));
  list_ = insert(std::make_unique<ItemListBox>(Rect{3, 3, 70, 14}, bar, items, levels));
  insert(std::make_unique<tui::StaticText>(Rect{3, 2, 71, 3}, Heading()));
  find_ = AddFieldRow(*this, 15, "~F~ind (case-sensitive)", FindChars, {},
                      {.labelEnd = 25, .inputX = 26});
  AddHintLine(*this, 17, "Press <F> to search; <Enter> to select; <Esc> to cancel", 71);
  AddOkCancelRow(*this, 19);
  list_->select();
}

std::uint16_t ItemPickerDialog::chosenItem() const {
  if (items_.empty()) return 0;
  auto i = static_cast<std::size_t>(list_->focusedItem());
  if (i >= items_.size()) i = items_.size() - 1;
  // The number is the line's last blank-separated token, so five-digit numbers come whole.
  return ItemNumberOfLine(items_[i]);
}

void ItemPickerDialog::handleEvent(tui::Event& e) {
  if (e.isKey()) {
    const std::uint8_t ch = e.charCode();
    const std::uint8_t scan = e.scanCode();
    const bool deletion = scan == BackspaceScan || scan == DeleteScan;
    if (deletion || (ch >= 32 && ch <= 128)) {
      // The key is taken as if it went to the end of the find line, whatever that line's
      // cursor or selection; the next key reads the line again.
      std::string key = find_->data();
      if (deletion) {
        if (!key.empty()) key.pop_back();
      } else {
        key.push_back(static_cast<char>(ch));
      }
      list_->focusItem(static_cast<int>(items_.search(key)));
    }
  }
  // Text pasted into the find line searches as if it had been typed.
  const bool pastedIntoFind = e.type == tui::EventType::Paste && find_->focused();
  tui::Dialog::handleEvent(e);
  if (pastedIntoFind) list_->focusItem(static_cast<int>(items_.search(find_->data())));
}

PickedItem PickStockItem(tui::Application& app) {
  std::optional<ItemList> items;
  std::optional<LevelsByLogName> levels;
  {
    // Only while the list is read: no desk waits on the dialog.
    SharedLock lock;
    if (!lock) return {};
    items = BuildItemList();
    if (items && !items->empty()) levels = ReadAllLevels(false);
  }
  if (!items || items->empty()) {
    reporter().error("No stationery found");
    return {};
  }
  // The dialog shows `items`: it is destroyed before they are.
  PickedItem chosen;
  app.executeDialog(std::make_unique<ItemPickerDialog>(*items, levels ? &*levels : nullptr),
                    [&](ItemPickerDialog& dialog, tui::Command result) {
                      if (result == tui::cmOK) {
                        chosen.number = dialog.chosenItem();
                        chosen.logName = items->logNameOf(chosen.number);
                      }
                      return result;
                    });
  return chosen;
}

std::uint16_t PickItem(tui::Application& app) {
  return PickStockItem(app).number;
}

}  // namespace qb
