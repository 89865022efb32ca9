#include "app/record_commands.h"

#include <string>

#include "app/command_dialogs.h"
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

bool RecordMovement(CommandDialogs& dialogs, Direction direction) {
  const PickedItem item = dialogs.pickItem();
  CurrentItem = item.number;
  if (CurrentItem == 0) return false;
  // The movement is dated when the command starts, even if it is confirmed after midnight.
  const std::string date = TodayText();
  if (!ReadPickedRecord(item.number, item.logName)) return false;

  const char* title = direction == Direction::In ? "In" : "Out";
  const std::optional<MovementInput> entered =
      dialogs.enterMovement(title, WorkRecord.Description.view(), {});
  if (!entered) return false;

  return Book({item.number, item.logName, direction, entered->quantity, entered->remark, date},
              AddOrSubtract());
}

void StockInCommand(tui::Application& app) {
  ScreenDialogs dialogs(app);
  RecordMovement(dialogs, Direction::In);
}

void StockOutCommand(tui::Application& app) {
  ScreenDialogs dialogs(app);
  RecordMovement(dialogs, Direction::Out);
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
