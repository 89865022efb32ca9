#include "app/stationery_commands.h"

#include <string>

#include "dialogs/about_dialog.h"
#include "dialogs/item_dialog.h"
#include "dialogs/item_picker.h"
#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "logs/text_helpers.h"
#include "stock/stock_file.h"
#include "sys/reporter.h"
#include "tui/views/application.h"
#include "tui/views/message_box.h"

namespace qb {

// Item numbers are 16-bit: a register of record 0 and 65,535 items is full.
inline constexpr std::uint64_t kMaxItems = 65535;

void AddItemCommand(tui::Application& app) {
  std::optional<std::uint64_t> count = StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
  if (!count) {
    reporter().error("Error reading database file");
    return;
  }
  if (*count > kMaxItems) {
    reporter().error("The register is full (65535 items). Stationery not added.");
    return;
  }
  CurrentItem = static_cast<std::uint16_t>(*count > 0 ? *count - 1 : 0);
  ++CurrentItem;

  WorkRecord.Description.set("");
  WorkRecord.Quantity = 0;
  WorkRecord.DateAdded.set(TodayText());
  WorkRecord.LogName.set(NewLogName() + ".LOG");

  std::string description;
  std::int16_t quantity = 0;
  if (EnterItem(app, description, quantity) != tui::cmOK) {
    --CurrentItem;
    return;
  }
  WorkRecord.Description.set(description);
  WorkRecord.Quantity = quantity;
  // Only a stored item gets a log: a log line for a record that is not there would claim
  // stock the register does not hold.
  if (!WriteRecord(CurrentItem)) return;

  MovementEntry.Remark = WorkRecord.Description.get();
  MovementEntry.Quantity = WorkRecord.Quantity;
  MovementEntry.Date = WorkRecord.DateAdded.get();
  MovementEntry.Balance = WorkRecord.Quantity;
  AppendMovement(CurrentItem, In);
}

void EditItemCommand(tui::Application& app) {
  CurrentItem = PickItem(app);
  if (CurrentItem == 0) return;
  // A failed read leaves another item's data in WorkRecord: stop after its message.
  if (!ReadRecord(CurrentItem)) return;
  const std::int16_t oldQuantity = WorkRecord.Quantity;
  std::string description = WorkRecord.Description.get();
  std::int16_t quantity = oldQuantity;
  if (EnterItem(app, description, quantity) != tui::cmOK) return;
  if (quantity == oldQuantity) {
    WorkRecord.Description.set(description);
    WriteRecord(CurrentItem);
  } else {
    reporter().error("To change quantity, use Record (In/Out) menu. Stationery not modified.");
  }
}

void RemoveItemCommand(tui::Application& app) {
  CurrentItem = PickItem(app);
  if (CurrentItem == 0) return;
  if (!ReadRecord(CurrentItem)) return;
  std::string text = "Are you sure want to delete " + WorkRecord.Description.get() + "?";
  if (tui::messageBox(app, text, tui::MessageKind::Confirm) == tui::cmYes)
    RemoveRecord(CurrentItem);
}

void ViewItemsCommand(tui::Application& app) {
  PickItem(app);
}

void AboutCommand(tui::Application& app) {
  ShowAbout(app);
}

}  // namespace qb
