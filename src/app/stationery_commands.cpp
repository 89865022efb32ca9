/*
 * Runs the Stationery menu's dialogs against the register. Each flow on an existing item puts its
 * number in the shared CurrentItem, reads its record into the shared WorkRecord, asks the user,
 * and only then stores, passing the log name along with the number. The flows take their questions
 * through CommandDialogs, so the menu commands at the end merely supply the screen's dialogs and
 * drop the result.
 */
#include "app/stationery_commands.h"

#include <optional>
#include <string>

#include "app/command_dialogs.h"
#include "app/list_actions.h"
#include "booking/booking_service.h"
#include "dialogs/about_dialog.h"
#include "stock/item_levels.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/reporter.h"
#include "tui/views/application.h"

namespace qb {

bool AddItem(CommandDialogs& dialogs) {
  std::optional<std::uint64_t> count;
  {
    // The lock covers only the reopening and counting; it is released before a message or the
    // dialog waits on the user.
    const SharedLock lock;
    if (!lock) return false;
    count = StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
  }
  if (!count) {
    reporter().error("Error reading database file");
    return false;
  }
  // A count equal to MaxItems still passes, so the number shown can reach MaxItems but not exceed
  // it.
  if (*count > MaxItems) {
    reporter().error(RegisterFullText);
    return false;
  }
  // The number the dialog shows; another desk may take it first (StoreNewItem).
  CurrentItem = static_cast<std::uint16_t>(*count > 0 ? *count - 1 : 0);
  // A count of 5 gives 4 above and 5 here; counts of 0 and 1 both give 1. Cancelling takes this
  // step back.
  ++CurrentItem;

  NewItem item = StartNewItem();
  const std::optional<ItemInput> entered = dialogs.enterItem(CurrentItem, {});
  if (!entered) {
    --CurrentItem;
    return false;
  }
  item.description = entered->description;
  item.quantity = entered->quantity;
  const std::optional<std::uint16_t> stored = StoreNewItem(item);
  // The number stored under may differ from the one shown, so CurrentItem follows it.
  if (stored) CurrentItem = *stored;
  return stored.has_value();
}

bool EditItem(CommandDialogs& dialogs) {
  return EditItemOf(dialogs, dialogs.pickItem());
}

bool EditItemOf(CommandDialogs& dialogs, const PickedItem& item) {
  // Set before the test, so a pick that yields number 0 also leaves CurrentItem at 0.
  CurrentItem = item.number;
  if (CurrentItem == 0) return false;
  // A failed read leaves another item's data in WorkRecord: stop after its message.
  if (!ReadPickedRecord(CurrentItem, item.logName)) return false;
  // Kept in a local so that the comparison below uses the very figure the dialog was given.
  const std::int16_t oldQuantity = WorkRecord.Quantity;
  const std::optional<ItemInput> entered =
      dialogs.enterItem(CurrentItem, {WorkRecord.Description.get(), oldQuantity});
  if (!entered) return false;
  // With 40 shown and 45 entered, the whole edit is refused, a new description included.
  if (entered->quantity != oldQuantity) {
    reporter().error("To change quantity, use Record (In/Out) menu. Stationery not modified.");
    return false;
  }
  return StoreDescription(CurrentItem, item.logName, entered->description);
}

bool RemoveItem(CommandDialogs& dialogs) {
  return RemoveItemOf(dialogs, dialogs.pickItem());
}

bool RemoveItemOf(CommandDialogs& dialogs, const PickedItem& item) {
  CurrentItem = item.number;
  if (CurrentItem == 0) return false;
  if (!ReadPickedRecord(CurrentItem, item.logName)) return false;
  if (!dialogs.confirm("Are you sure want to delete " + WorkRecord.Description.get() + "?"))
    return false;
  return RemovePickedItem(CurrentItem, item.logName);
}

bool SetItemLevels(CommandDialogs& dialogs) {
  return SetItemLevelsOf(dialogs, dialogs.pickItem());
}

bool SetItemLevelsOf(CommandDialogs& dialogs, const PickedItem& item) {
  CurrentItem = item.number;
  if (CurrentItem == 0) return false;
  if (!ReadPickedRecord(CurrentItem, item.logName)) return false;
  // Declared outside the block so the table outlives the lock, which is gone before problems are
  // reported and the dialog opens.
  std::optional<SideTable> table;
  {
    const SharedLock lock;
    if (!lock) return false;
    table = ReadSideTable(LevelsFilePath(), LevelsSchema());
  }
  if (!table) return false;
  table->reportProblems();
  // An item with no levels in the table starts from default ones, so leaving those unchanged
  // stores nothing.
  const ItemLevels old = LevelsIn(*table, item.logName).value_or(ItemLevels{});
  const std::optional<ItemLevels> entered =
      dialogs.enterLevels(WorkRecord.Description.get(), WorkRecord.Quantity, old);
  if (!entered || *entered == old) return false;
  return StoreItemLevels(CurrentItem, item.logName, *entered);
}

void AddItemCommand(tui::Application& app) {
  ScreenDialogs dialogs(app);
  AddItem(dialogs);
}

void EditItemCommand(tui::Application& app) {
  ScreenDialogs dialogs(app);
  EditItem(dialogs);
}

void RemoveItemCommand(tui::Application& app) {
  ScreenDialogs dialogs(app);
  RemoveItem(dialogs);
}

void ItemLevelsCommand(tui::Application& app) {
  ScreenDialogs dialogs(app);
  SetItemLevels(dialogs);
}

void ViewItemsCommand(tui::Application& app) {
  ViewItems(app);
}

void AboutCommand(tui::Application& app) {
  ShowAbout(app);
}

}  // namespace qb
