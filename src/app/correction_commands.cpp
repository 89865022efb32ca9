#include "app/correction_commands.h"

#include <string>
#include <vector>

#include "app/command_dialogs.h"
#include "booking/booking_service.h"
#include "logs/log_corrections.h"
#include "logs/text_helpers.h"
#include "stock/log_name.h"
#include "stock/stock_file.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"

namespace qb {

namespace {

// The movements of the work record's log; nothing (reported) when it cannot be read.
std::optional<std::vector<LoggedMovement>> ReadWorkLog() {
  const std::string logName = WorkRecord.LogName.get();
  const std::string path = ProgramDir + logName;
  // A crafted register can name any file: only real log names are opened.
  std::optional<std::vector<LoggedMovement>> movements =
      IsLogName(logName) ? ReadLogMovements(path) : std::nullopt;
  if (!movements) reporter().error("Could not open " + MessagePath(path));
  return movements;
}

std::string Named(Direction d, std::int16_t quantity) {
  return std::string(d == Direction::In ? "In " : "Out ") + std::to_string(quantity);
}

}  // namespace

bool CorrectBooking(CommandDialogs& dialogs) {
  return CorrectBookingOf(dialogs, dialogs.pickItem());
}

bool CorrectBookingOf(CommandDialogs& dialogs, const PickedItem& item) {
  CurrentItem = item.number;
  if (CurrentItem == 0) return false;
  // The correction is dated when the command starts, as every movement is.
  const std::string date = TodayText();
  if (!ReadPickedRecord(item.number, item.logName)) return false;
  const std::string description = WorkRecord.Description.get();

  const std::optional<std::vector<LoggedMovement>> movements = ReadWorkLog();
  if (!movements) return false;
  if (movements->empty()) {
    reporter().error(NoMovementsText);
    return false;
  }
  // Newest first: the line to correct is most often the last one booked.
  std::vector<std::string> rows;
  rows.reserve(movements->size());
  for (std::size_t i = movements->size(); i-- > 0;)
    rows.push_back(CorrectionRowText((*movements)[i]));
  const std::optional<std::size_t> chosen =
      dialogs.chooseLine("Correct a Booking", CorrectionHeading(), description, rows);
  if (!chosen || *chosen >= rows.size()) return false;
  const std::size_t index = movements->size() - 1 - *chosen;
  const LoggedMovement& line = (*movements)[index];
  if (line.corrected) {
    reporter().error(AlreadyCorrectedText);
    return false;
  }
  if (line.first) {
    reporter().error(FirstLineText);
    return false;
  }
  const Direction opposite = line.direction == Direction::In ? Direction::Out : Direction::In;
  if (!dialogs.confirm("Correct " + line.date + " " + Named(line.direction, line.quantity) +
                       " by booking " + Named(opposite, line.quantity) + "?"))
    return false;
  // The service decides again under the lock, on the log as it is then: another desk may have
  // corrected the line meanwhile.
  return Book({item.number, item.logName, line.direction, line.quantity, CorrectionRemark(line),
               date, index},
              UndoLine());
}

void CorrectBookingCommand(tui::Application& app) {
  ScreenDialogs dialogs(app);
  CorrectBooking(dialogs);
}

}  // namespace qb
