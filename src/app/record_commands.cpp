#include "app/record_commands.h"

#include <string>

#include "dialogs/item_picker.h"
#include "dialogs/movement_dialog.h"
#include "log_views/view_log.h"
#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "logs/print_log.h"
#include "logs/text_helpers.h"
#include "stock/stock_file.h"
#include "sys/reporter.h"
#include "tui/views/application.h"

namespace qb {

namespace {

// In and Out: the movement is entered, applied to the quantity on hand, stored, and logged.
void RecordMovement(tui::Application& app, int direction) {
  CurrentItem = PickItem(app);
  if (CurrentItem == 0) return;
  MovementEntry.Quantity = 0;
  MovementEntry.Remark.clear();
  // The movement is dated when the command starts, even if it is confirmed after midnight.
  MovementEntry.Date = TodayText();
  if (!ReadRecord(CurrentItem)) return;

  std::int16_t quantity = 0;
  std::string remark;
  tui::Command c = EnterMovement(app, direction == In ? "In" : "Out", quantity, remark);
  MovementEntry.Quantity = quantity;
  MovementEntry.Remark = remark;
  if (c != tui::cmOK) return;

  // The quantity on hand is a signed 16-bit number: a movement that would leave its range
  // is refused rather than wrapped around.
  const int onHand = WorkRecord.Quantity;
  const int result = direction == In ? onHand + quantity : onHand - quantity;
  if (result < -32768 || result > 32767) {
    reporter().error("Quantity on hand would pass the limit of -32768 to 32767. Record discarded.");
    return;
  }
  WorkRecord.Quantity = static_cast<std::int16_t>(result);
  MovementEntry.Balance = WorkRecord.Quantity;
  // Only a movement the register holds is logged.
  if (!WriteRecord(CurrentItem)) return;
  AppendMovement(CurrentItem, direction);
}

}  // namespace

void StockInCommand(tui::Application& app) {
  RecordMovement(app, In);
}

void StockOutCommand(tui::Application& app) {
  RecordMovement(app, Out);
}

void ViewLogCommand(tui::Application& app) {
  CurrentItem = PickItem(app);
  if (CurrentItem == 0) return;
  if (!ReadRecord(CurrentItem)) return;
  std::string path = ProgramDir + WorkRecord.LogName.get();
  // A crafted register can name any file: only real log names are opened.
  if (!IsLogName(WorkRecord.LogName.view())) {
    reporter().error("Could not open " + path);
    return;
  }
  ViewLog(app, path);
}

void PrintLogCommand(tui::Application& app) {
  CurrentItem = PickItem(app);
  if (CurrentItem == 0) return;
  PrintLog(CurrentItem);
}

}  // namespace qb
