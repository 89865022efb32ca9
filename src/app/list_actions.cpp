#include "app/list_actions.h"

#include <algorithm>
#include <array>

#include "app/command_dialogs.h"
#include "app/command_table.h"
#include "app/correction_commands.h"
#include "app/record_commands.h"
#include "app/stationery_commands.h"
#include "dialogs/item_picker.h"
#include "logs/movement_entry.h"

namespace qb {

namespace {

using tui::Application;

bool In(Application& /*app*/, CommandDialogs& d, const PickedItem& item) {
  RecordMovementOf(d, item, Direction::In);
  return true;
}
bool Out(Application& /*app*/, CommandDialogs& d, const PickedItem& item) {
  RecordMovementOf(d, item, Direction::Out);
  return true;
}
bool Edit(Application& /*app*/, CommandDialogs& d, const PickedItem& item) {
  EditItemOf(d, item);
  return true;
}
bool Remove(Application& /*app*/, CommandDialogs& d, const PickedItem& item) {
  RemoveItemOf(d, item);
  return true;
}
bool Count(Application& /*app*/, CommandDialogs& d, const PickedItem& item) {
  CountItemOf(d, item);
  return true;
}
bool Correct(Application& /*app*/, CommandDialogs& d, const PickedItem& item) {
  CorrectBookingOf(d, item);
  return true;
}
bool Levels(Application& /*app*/, CommandDialogs& d, const PickedItem& item) {
  SetItemLevelsOf(d, item);
  return true;
}
bool ViewLog(Application& app, CommandDialogs& /*dialogs*/, const PickedItem& item) {
  // Its window is what the user wants to see: the list comes back only when none was made.
  return !ViewLogOf(app, item);
}
bool PrintLog(Application& /*app*/, CommandDialogs& /*dialogs*/, const PickedItem& item) {
  PrintLogOf(item);
  return true;
}

// F2 and F3 as on the desktop; the others are keys that neither the find line, the filter nor
// the list take (the Ctrl letters the scroll bars use are left alone: E, X, R, C, S, D, A, F).
constexpr ListAction Actions[] = {
    {cmStockIn, tui::kbF2, "F2", "Book In on the item", In},
    {cmStockOut, tui::kbF3, "F3", "Book Out on the item", Out},
    {cmEditItem, tui::kbF4, "F4", "Edit the item", Edit},
    {cmCountItem, tui::kbF7, "F7", "Count the item", Count},
    {cmRemoveItem, tui::kbF8, "F8", "Remove the item", Remove},
    {cmCorrectBooking, tui::ctrlKey('o'), "Ctrl+O", "Correct one of its bookings", Correct},
    {cmItemLevels, tui::ctrlKey('l'), "Ctrl+L", "Set its levels", Levels},
    {cmViewLog, tui::ctrlKey('v'), "Ctrl+V", "Show its log (the list closes)", ViewLog},
    {cmPrintLog, tui::ctrlKey('p'), "Ctrl+P", "Print its log", PrintLog},
};

constexpr std::array<PickerKey, std::size(Actions)> Keys = [] {
  std::array<PickerKey, std::size(Actions)> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = {Actions[i].key, Actions[i].command};
  return keys;
}();

// Beside the picker's own hints: on row 18 after the filter's, and on rows 19 and 20 left of the
// buttons.
constexpr PickerHint Hints[] = {
    {18, 42, 71, "<Ctrl+V> Log  <Ctrl+P> Print"},
    {19, 3, 49, "<F2> In  <F3> Out  <F4> Edit  <F7> Count"},
    {20, 3, 49, "<F8> Remove  <Ctrl+O> Correct  <Ctrl+L> Levels"},
};

}  // namespace

std::span<const ListAction> ListActions() {
  return Actions;
}

void ViewItems(tui::Application& app) {
  const PickerActions actions{Keys, Hints};
  PickerPlace place;
  ScreenDialogs dialogs(app);
  for (;;) {
    const Browsed browsed = BrowseStockItems(app, actions, place);
    const auto* action =
        std::find_if(std::begin(Actions), std::end(Actions),
                     [&](const ListAction& a) { return a.command == browsed.command; });
    if (action == std::end(Actions) || browsed.item.number == 0) return;
    if (!action->flow(app, dialogs, browsed.item)) return;
  }
}

}  // namespace qb
