#include "app/record_commands.h"

#include <string>

#include "app/command_dialogs.h"
#include "booking/booking_service.h"
#include "dialogs/count_dialog.h"
#include "dialogs/item_picker.h"
#include "dialogs/movement_dialog.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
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
  return RecordMovementOf(dialogs, dialogs.pickItem(), direction);
}

bool RecordMovementOf(CommandDialogs& dialogs, const PickedItem& item, Direction direction) {
  CurrentItem = item.number;
  if (CurrentItem == 0) return false;
  // The movement is dated when the command starts, even if it is confirmed after midnight.
  const std::string date = TodayText();
  if (!ReadPickedRecord(item.number, item.logName)) return false;

  const char* title = direction == Direction::In ? "In" : "Out";
  // The dialog shows what the booking's own rule makes of the quantity on hand as read now.
  const int onHand = WorkRecord.Quantity;
  const OnHandShown shown{onHand, [&item, onHand, direction](std::int16_t quantity) {
                            const Booking b{item.number, item.logName, direction, quantity, {}, {}};
                            return AddOrSubtract().apply(onHand, b).balance;
                          }};
  const std::optional<MovementInput> entered =
      dialogs.enterMovement(title, WorkRecord.Description.view(), {}, shown);
  if (!entered) return false;

  return Book({item.number, item.logName, direction, entered->quantity, entered->remark, date},
              AddOrSubtract());
}

bool CountItem(CommandDialogs& dialogs) {
  return CountItemOf(dialogs, dialogs.pickItem());
}

bool CountItemOf(CommandDialogs& dialogs, const PickedItem& item) {
  CurrentItem = item.number;
  if (CurrentItem == 0) return false;
  const std::string date = TodayText();
  if (!ReadPickedRecord(item.number, item.logName)) return false;

  const std::optional<JournalEntry> last =
      LastJournalEntry(JournalPath(), item.logName, JournalCount);
  const CountShown shown{WorkRecord.Description.get(), WorkRecord.Quantity,
                         last ? JournalWhen(*last) : std::string("never")};
  const std::optional<MovementInput> entered = dialogs.enterCount(shown);
  if (!entered) return false;

  // The difference is taken from the quantity on the disk when the count is booked: a booking
  // made at another desk while the dialog was open is counted, not overwritten.
  return Book({item.number, item.logName, Direction::In, entered->quantity,
               CountRemark(entered->quantity, entered->remark), date},
              SetToCount());
}

void CountCommand(tui::Application& app) {
  ScreenDialogs dialogs(app);
  CountItem(dialogs);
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
  ViewLogOf(app, PickStockItem(app));
}

bool ViewLogOf(tui::Application& app, const PickedItem& item) {
  CurrentItem = item.number;
  if (CurrentItem == 0) return false;
  if (!ReadPickedRecord(CurrentItem, item.logName)) return false;
  std::string path = ProgramDir + WorkRecord.LogName.get();
  // A crafted register can name any file: only real log names are opened.
  if (!IsLogName(WorkRecord.LogName.view())) {
    reporter().error("Could not open " + MessagePath(path));
    return false;
  }
  return ViewLog(app, path);
}

void PrintLogCommand(tui::Application& app) {
  PrintLogOf(PickStockItem(app));
}

void PrintLogOf(const PickedItem& item) {
  CurrentItem = item.number;
  if (CurrentItem == 0) return;
  if (!ReadPickedRecord(CurrentItem, item.logName)) return;
  PrintLogOfWorkRecord();
}

}  // namespace qb
