#include "app/stationery_commands.h"

#include <string>

#include "booking/booking_service.h"
#include "dialogs/about_dialog.h"
#include "dialogs/item_dialog.h"
#include "dialogs/item_picker.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/reporter.h"
#include "tui/views/application.h"
#include "tui/views/message_box.h"

namespace qb {

void AddItemCommand(tui::Application& app) {
  std::optional<std::uint64_t> count;
  {
    const SharedLock lock;
    if (!lock) return;
    count = StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
  }
  if (!count) {
    reporter().error("Error reading database file");
    return;
  }
  if (*count > MaxItems) {
    reporter().error(RegisterFullText);
    return;
  }
  // The number the dialog shows; another desk may take it first (StoreNewItem).
  CurrentItem = static_cast<std::uint16_t>(*count > 0 ? *count - 1 : 0);
  ++CurrentItem;

  NewItem item = StartNewItem();
  const std::optional<ItemInput> entered = EnterItem(app, CurrentItem, {});
  if (!entered) {
    --CurrentItem;
    return;
  }
  item.description = entered->description;
  item.quantity = entered->quantity;
  if (const std::optional<std::uint16_t> stored = StoreNewItem(item)) CurrentItem = *stored;
}

void EditItemCommand(tui::Application& app) {
  const PickedItem item = PickStockItem(app);
  CurrentItem = item.number;
  if (CurrentItem == 0) return;
  // A failed read leaves another item's data in WorkRecord: stop after its message.
  if (!ReadPickedRecord(CurrentItem, item.logName)) return;
  const std::int16_t oldQuantity = WorkRecord.Quantity;
  const std::optional<ItemInput> entered =
      EnterItem(app, CurrentItem, {WorkRecord.Description.get(), oldQuantity});
  if (!entered) return;
  if (entered->quantity == oldQuantity) {
    StoreDescription(CurrentItem, item.logName, entered->description);
  } else {
    reporter().error("To change quantity, use Record (In/Out) menu. Stationery not modified.");
  }
}

void RemoveItemCommand(tui::Application& app) {
  const PickedItem item = PickStockItem(app);
  CurrentItem = item.number;
  if (CurrentItem == 0) return;
  if (!ReadPickedRecord(CurrentItem, item.logName)) return;
  std::string text = "Are you sure want to delete " + WorkRecord.Description.get() + "?";
  if (tui::messageBox(app, text, tui::MessageKind::Confirm) == tui::cmYes)
    RemovePickedItem(CurrentItem, item.logName);
}

void ViewItemsCommand(tui::Application& app) {
  PickItem(app);
}

void AboutCommand(tui::Application& app) {
  ShowAbout(app);
}

}  // namespace qb
