#include "app/record_commands.h"

#include <string>

#include "booking/booking_service.h"
#include "dialogs/item_picker.h"
#include "dialogs/movement_dialog.h"
#include "log_views/view_log.h"
#include "logs/print_log.h"
#include "logs/text_helpers.h"
#include "stock/log_name.h"
#include "stock/stock_file.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"
#include "tui/views/application.h"

namespace qb {

namespace {

// In and Out: pick the item, ask for the movement, book it.
void RecordMovement(tui::Application& app, Direction direction) {
  const PickedItem item = PickStockItem(app);
  CurrentItem = item.number;
  if (CurrentItem == 0) return;
  // The movement is dated when the command starts, even if it is confirmed after midnight.
  const std::string date = TodayText();
  if (!ReadPickedRecord(item.number, item.logName)) return;

  const char* title = direction == Direction::In ? "In" : "Out";
  const std::optional<MovementInput> entered =
      EnterMovement(app, title, WorkRecord.Description.view(), {});
  if (!entered) return;

  Book({item.number, item.logName, direction, entered->quantity, entered->remark, date},
       AddOrSubtract());
}

}  // namespace

void StockInCommand(tui::Application& app) {
  RecordMovement(app, Direction::In);
}

void StockOutCommand(tui::Application& app) {
  RecordMovement(app, Direction::Out);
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
