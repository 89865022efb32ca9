#include "app/record_commands.h"

#include <string>

#include "dialogs/item_picker.h"
#include "dialogs/movement_dialog.h"
#include "log_views/view_log.h"
#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "logs/print_log.h"
#include "logs/register_changes.h"
#include "logs/text_helpers.h"
#include "stock/log_name.h"
#include "stock/stock_file.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"
#include "tui/views/application.h"

namespace qb {

namespace {

// In and Out: the movement is entered, applied to the quantity on hand, stored, and logged.
void RecordMovement(tui::Application& app, int direction) {
  const PickedItem item = PickStockItem(app);
  CurrentItem = item.number;
  if (CurrentItem == 0) return;
  MovementEntry.Quantity = 0;
  MovementEntry.Remark.clear();
  // The movement is dated when the command starts, even if it is confirmed after midnight.
  MovementEntry.Date = TodayText();
  if (!ReadPickedRecord(CurrentItem, item.logName)) return;

  const std::optional<MovementInput> entered =
      EnterMovement(app, direction == In ? "In" : "Out", WorkRecord.Description.view(), {});
  if (!entered) return;
  MovementEntry.Quantity = entered->quantity;
  MovementEntry.Remark = entered->remark;
  StoreMovement(CurrentItem, item.logName, direction);
}

}  // namespace

void StockInCommand(tui::Application& app) {
  RecordMovement(app, In);
}

void StockOutCommand(tui::Application& app) {
  RecordMovement(app, Out);
}

void ViewLogCommand(tui::Application& app) {
  const PickedItem item = PickStockItem(app);
  CurrentItem = item.number;
  if (CurrentItem == 0) return;
  if (!ReadPickedRecord(CurrentItem, item.logName)) return;
  std::string path = ProgramDir + WorkRecord.LogName.get();
  // A crafted register can name any file: only real log names are opened.
  if (!IsLogName(WorkRecord.LogName.view())) {
    reporter().error("Could not open " + MessagePath(path));
    return;
  }
  ViewLog(app, path);
}

void PrintLogCommand(tui::Application& app) {
  const PickedItem item = PickStockItem(app);
  CurrentItem = item.number;
  if (CurrentItem == 0) return;
  if (!ReadPickedRecord(CurrentItem, item.logName)) return;
  PrintLogOfWorkRecord();
}

}  // namespace qb
