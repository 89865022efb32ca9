#include "dialogs/item_picker.h"

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/form.h"
#include "stock/register_lock.h"
#include "sys/reporter.h"
#include "tui/views/application.h"
#include "tui/views/canvas.h"
#include "tui/views/desktop.h"
#include "tui/views/input_line.h"
#include "tui/views/label.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/static_text.h"

namespace qb {

namespace {

constexpr int FindChars = 80;
constexpr int FilterChars = 80;
constexpr char FilterKey = 'L';  // with Alt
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
  if (i < 0 || i >= itemCount() || maxWidth <= 0) return {};
  const std::size_t at = positionOf(static_cast<std::size_t>(i));
  if (at >= items_.size()) return {};
  return std::string(items_[at].substr(0, static_cast<std::size_t>(maxWidth)));
}

void ItemListBox::showOnly(const std::vector<std::uint32_t>* positions, std::size_t focusOn) {
  shown_ = positions;
  setItemCount(static_cast<int>(positions != nullptr ? positions->size() : items_.size()));
  focusItem(shownLineAt(focusOn));
  redraw();
}

std::size_t ItemListBox::positionOf(std::size_t i) const {
  return shown_ == nullptr ? i : (i < shown_->size() ? (*shown_)[i] : items_.size());
}

int ItemListBox::shownLineAt(std::size_t position) const {
  if (shown_ == nullptr) return static_cast<int>(std::min(position, items_.size()));
  return static_cast<int>(std::lower_bound(shown_->begin(), shown_->end(), position) -
                          shown_->begin());
}

bool ItemListBox::isLow(int i) const {
  if (levels_ == nullptr || levels_->empty() || i < 0 || i >= itemCount()) return false;
  const std::size_t at = positionOf(static_cast<std::size_t>(i));
  if (at >= items_.size()) return false;
  const std::string_view line = items_[at];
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

ItemPickerDialog::ItemPickerDialog(const ItemList& items, const LevelsByLogName* levels,
                                   const PickerActions* actions)
    : tui::Dialog({0, 0, 75, 22}, "Stationery List"),
      items_(items),
      actions_(actions),
      index_(items) {
  using tui::Rect;
  options |= tui::ofCentered;
  auto* bar = insert(std::make_unique<tui::ScrollBar>(Rect{70, 3, 71, 14}));
  list_ = insert(std::make_unique<ItemListBox>(Rect{3, 3, 70, 14}, bar, items, levels));
  insert(std::make_unique<tui::StaticText>(Rect{3, 2, 71, 3}, Heading()));
  find_ = AddFieldRow(*this, 15, "~F~ind (case-sensitive)", FindChars, {},
                      {.labelEnd = 25, .inputX = 26});
  // The filter's input ends before the count, which stands where the find line's input ends.
  filter_ = insert(std::make_unique<tui::InputLine>(Rect{26, 16, 55, 17}, FilterChars));
  // Reached by its key (Alt+L, see handleEvent) only: Tab goes round the controls as it always
  // did, and its label, linked to no control, only shows the key.
  filter_->options &= static_cast<std::uint16_t>(~tui::ofSelectable);
  insert(std::make_unique<tui::Label>(Rect{2, 16, 25, 17}, "Fi~l~ter (any words)", nullptr));
  count_ = insert(std::make_unique<tui::StaticText>(Rect{56, 16, 71, 17}, std::string()));
  AddHintLine(*this, 17, "Press <F> to search; <Enter> to select; <Esc> to cancel", 71);
  AddHintLine(*this, 18, "Press <Alt+L> to filter by any words", 49);
  AddOkCancelRow(*this, 19);
  if (actions_ != nullptr)
    for (const PickerHint& h : actions_->hints)
      insert(
          std::make_unique<tui::StaticText>(Rect{h.x, h.y, h.right, h.y + 1}, std::string(h.text)));
  applyFilter();
  list_->select();
}

void ItemPickerDialog::applyFilter() {
  const std::string text = filter_->data();
  const bool words = text.find_first_not_of(' ') != std::string::npos;
  if (filtering_ && text == filtered_) return;
  const std::size_t focused = list_->positionOf(static_cast<std::size_t>(
      std::min(list_->focusedItem(), std::max(0, list_->itemCount() - 1))));
  if (words) {
    shown_ = index_.matching(text);
  } else {
    shown_.clear();
  }
  filtered_ = text;
  filtering_ = true;
  list_->showOnly(words ? &shown_ : nullptr, focused);
  count_->setText(std::to_string(list_->itemCount()) + " of " + std::to_string(items_.size()));
}

std::uint16_t ItemPickerDialog::chosenItem() const {
  if (items_.empty() || list_->itemCount() == 0) return 0;
  auto i = static_cast<std::size_t>(list_->focusedItem());
  if (i >= static_cast<std::size_t>(list_->itemCount()))
    i = static_cast<std::size_t>(list_->itemCount()) - 1;
  // The number is the line's last blank-separated token, so five-digit numbers come whole.
  return ItemNumberOfLine(items_[list_->positionOf(i)]);
}

bool ItemPickerDialog::takeActionKey(tui::Event& e) {
  if (e.type != tui::EventType::KeyDown || actions_ == nullptr) return false;
  for (const PickerKey& k : actions_->keys) {
    if (k.key != e.key) continue;
    // With no line shown (a filter that matches nothing) there is no item to act on.
    if (chosenItem() != 0) endModal(k.command);
    e.clear();
    return true;
  }
  return false;
}

bool ItemPickerDialog::moveFromFilter(tui::Event& e) {
  if (e.type != tui::EventType::KeyDown || !filter_->focused()) return false;
  if (e.key != tui::kbUp && e.key != tui::kbDown && e.key != tui::kbPgUp && e.key != tui::kbPgDn)
    return false;
  // The filter line has no use for them: they move through the lines it leaves, as in the list.
  list_->handleEvent(e);
  return true;
}

void ItemPickerDialog::findAsTyped(const tui::Event& e) {
  if (!e.isKey() || filter_->focused()) return;
  const std::uint8_t ch = e.charCode();
  const std::uint8_t scan = e.scanCode();
  const bool deletion = scan == BackspaceScan || scan == DeleteScan;
  if (!deletion && (ch < 32 || ch > 128)) return;
  // The key is taken as if it went to the end of the find line, whatever that line's cursor or
  // selection; the next key reads the line again.
  std::string key = find_->data();
  if (deletion) {
    if (!key.empty()) key.pop_back();
  } else {
    key.push_back(static_cast<char>(ch));
  }
  list_->focusItem(list_->shownLineAt(items_.search(key)));
}

void ItemPickerDialog::handleEvent(tui::Event& e) {
  if (takeActionKey(e)) return;
  if (e.type == tui::EventType::KeyDown && tui::altKeyChar(e.key) == FilterKey) {
    filter_->select();
    e.clear();
    return;
  }
  if (moveFromFilter(e)) return;
  findAsTyped(e);
  // Text pasted into the find line searches as if it had been typed.
  const bool pastedIntoFind = e.type == tui::EventType::Paste && find_->focused();
  tui::Dialog::handleEvent(e);
  if (pastedIntoFind) list_->focusItem(list_->shownLineAt(items_.search(find_->data())));
  applyFilter();
}

std::optional<std::size_t> ItemPickerDialog::positionOfItem(std::string_view logName) const {
  if (logName.empty()) return std::nullopt;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_.logNameOf(ItemNumberOfLine(items_[i])) == logName) return i;
  return std::nullopt;
}

std::string ItemPickerDialog::logNameOfShown(int i) const {
  if (i < 0 || i >= list_->itemCount()) return {};
  const std::size_t at = list_->positionOf(static_cast<std::size_t>(i));
  if (at >= items_.size()) return {};
  return std::string(items_.logNameOf(ItemNumberOfLine(items_[at])));
}

PickerPlace ItemPickerDialog::place() const {
  const int count = list_->itemCount();
  const int focused = std::min(list_->focusedItem(), count - 1);
  return {find_->data(),
          filter_->data(),
          filter_->focused(),
          list_->topItem(),
          logNameOfShown(focused),
          logNameOfShown(focused + 1),
          logNameOfShown(focused - 1)};
}

void ItemPickerDialog::goTo(const PickerPlace& place) {
  find_->setData(place.find);
  filter_->setData(place.filter);
  applyFilter();
  const int count = list_->itemCount();
  // The item itself while it shows; else the line that followed it, or the one before it.
  int line = -1;
  if (const auto at = positionOfItem(place.focused)) {
    const int shown = list_->shownLineAt(*at);
    if (shown < count && list_->positionOf(static_cast<std::size_t>(shown)) == *at) line = shown;
  }
  for (const std::string* neighbour : {&place.next, &place.previous}) {
    if (line >= 0) break;
    if (const auto at = positionOfItem(*neighbour)) {
      const int shown = list_->shownLineAt(*at);
      if (shown < count) line = shown;
    }
  }
  if (count > 0) {
    list_->setTopItem(std::min(place.top, count - 1));
    list_->focusItem(line >= 0 ? line : std::min(list_->focusedItem(), count - 1));
  }
  if (place.inFilter) filter_->select();
}

namespace {

// Lists the register with its levels; nothing (reported) when no item could be listed.
struct Listed {
  ItemList items;
  std::optional<LevelsByLogName> levels;
};
std::optional<Listed> ListStock() {
  std::optional<ItemList> items;
  std::optional<LevelsByLogName> levels;
  {
    // Only while the list is read: no desk waits on the dialog.
    SharedLock lock;
    if (!lock) return std::nullopt;
    items = BuildItemList();
    if (items && !items->empty()) levels = ReadAllLevels(false);
  }
  if (!items || items->empty()) {
    reporter().error("No stationery found");
    return std::nullopt;
  }
  return Listed{std::move(*items), std::move(levels)};
}

}  // namespace

Browsed BrowseStockItems(tui::Application& app, const PickerActions& actions, PickerPlace& place) {
  const std::optional<Listed> listed = ListStock();
  if (!listed) return {};
  Browsed browsed;
  auto dialog = std::make_unique<ItemPickerDialog>(
      listed->items, listed->levels ? &*listed->levels : nullptr, &actions);
  dialog->goTo(place);
  // The dialog shows the list: it is destroyed before the list is.
  browsed.command =
      app.executeDialog(std::move(dialog), [&](ItemPickerDialog& d, tui::Command result) {
        place = d.place();
        if (result != tui::cmCancel) {
          browsed.item.number = d.chosenItem();
          browsed.item.logName = listed->items.logNameOf(browsed.item.number);
        }
        return result;
      });
  if (browsed.command == tui::cmCancel) browsed.item = {};
  return browsed;
}

PickedItem PickStockItem(tui::Application& app) {
  const std::optional<Listed> listed = ListStock();
  if (!listed) return {};
  // The dialog shows the list: it is destroyed before the list is.
  PickedItem chosen;
  app.executeDialog(std::make_unique<ItemPickerDialog>(listed->items,
                                                       listed->levels ? &*listed->levels : nullptr),
                    [&](ItemPickerDialog& dialog, tui::Command result) {
                      if (result == tui::cmOK) {
                        chosen.number = dialog.chosenItem();
                        chosen.logName = listed->items.logNameOf(chosen.number);
                      }
                      return result;
                    });
  return chosen;
}

std::uint16_t PickItem(tui::Application& app) {
  return PickStockItem(app).number;
}

}  // namespace qb
