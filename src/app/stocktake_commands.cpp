#include "app/stocktake_commands.h"

#include <optional>
#include <vector>

#include "booking/booking_service.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "logs/text_helpers.h"
#include "reports/print_report.h"
#include "stock/register_lock.h"
#include "stocktake/count_sheet.h"
#include "stocktake/stocktake_progress.h"
#include "sys/os.h"
#include "sys/reporter.h"
#include "tui/views/message_box.h"

namespace qb {
namespace {

constexpr std::string_view NoStationeryText = "No stationery found";

std::string Now() {
  return IsoTime(os().localTime());
}

// "25/12/2026 14:02" of an ISO time; the text as it is when it is none.
std::string Shown(const std::string& iso) {
  if (iso.size() < 16) return iso;
  return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4) + " " +
         iso.substr(11, 5);
}

std::size_t CountedOf(const std::vector<CountSheetRow>& sheet, const StocktakeProgress& p) {
  std::size_t n = 0;
  for (const CountSheetRow& row : sheet) n += p.counted.contains(row.logName) ? 1 : 0;
  return n;
}

std::string Items(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " item" : " items");
}

bool EndStocktake() {
  const ExclusiveLock lock;
  return lock && EndStocktakeLocked();
}

// The stocktake to walk: the one on record, or a new one; nothing when the user cancels or the
// progress cannot be read.
std::optional<StocktakeProgress> ChooseStocktake(StocktakeDialogs& dialogs,
                                                 const std::vector<CountSheetRow>& sheet) {
  std::optional<StocktakeProgress> progress = ReadStocktakeProgress(true);
  if (!progress) return std::nullopt;
  if (!progress->began.empty()) {
    AddJournalCounts(*progress, JournalPath());
    const std::size_t counted = CountedOf(sheet, *progress);
    if (counted < sheet.size()) {
      const std::string text = "A stocktake begun " + Shown(progress->began) +
                               " is on record: " + std::to_string(counted) + " of " +
                               Items(sheet.size()) + " counted. Go on with the " +
                               std::to_string(sheet.size() - counted) +
                               " not counted, or begin a new one?";
      switch (dialogs.askResume(text)) {
        case StocktakeResume::GoOn:
          return progress;
        case StocktakeResume::Cancel:
          return std::nullopt;
        case StocktakeResume::New:
          break;
      }
    }
    // A new one, or the one on record is all counted: it ends here.
    if (!EndStocktake()) return std::nullopt;
  }
  return StocktakeProgress{Now(), {}};
}

// Books the count of `row` and notes it in the stocktake; true when it was booked.
bool BookCount(const CountSheetRow& row, const MovementInput& input, const std::string& date,
               StocktakeProgress& progress) {
  const ExclusiveLock lock;
  if (!lock) return false;
  if (!Book({row.number, row.logName, Direction::In, input.quantity,
             CountRemark(input.quantity, input.remark), date},
            SetToCount()))
    return false;
  // The journal holds the count even when the note cannot be written: it counts as counted.
  progress.counted.insert(row.logName);
  if (std::optional<StocktakeProgress> noted =
          NoteCountedLocked(progress.began, row.logName, Now())) {
    if (noted->began == progress.began)
      progress.counted.insert(noted->counted.begin(), noted->counted.end());
  }
  return true;
}

}  // namespace

std::size_t RunStocktake(StocktakeDialogs& dialogs) {
  // Counts are dated when the command starts, as In and Out are.
  const std::string date = TodayText();
  const std::optional<std::vector<CountSheetRow>> sheet = BuildCountSheet();
  if (!sheet) return 0;
  if (sheet->empty()) {
    reporter().error(std::string(NoStationeryText));
    return 0;
  }
  std::optional<StocktakeProgress> progress = ChooseStocktake(dialogs, *sheet);
  if (!progress) return 0;

  std::size_t booked = 0;
  for (const CountSheetRow& row : *sheet) {
    bool next = false;
    while (!next && !progress->counted.contains(row.logName)) {
      const StocktakeAnswer answer = dialogs.enterCount(
          {row.description, row.whereKept, CountedOf(*sheet, *progress), sheet->size()});
      switch (answer.action) {
        case StocktakeAnswer::Action::Stop:
          return booked;
        case StocktakeAnswer::Action::Again:
          continue;
        case StocktakeAnswer::Action::Skip:
          next = true;
          break;
        case StocktakeAnswer::Action::Book:
          // A booking refused (reported) leaves the item to be counted another time.
          if (BookCount(row, answer.input, date, *progress)) ++booked;
          next = true;
          break;
      }
    }
  }

  const std::size_t counted = CountedOf(*sheet, *progress);
  if (counted == sheet->size()) {
    if (EndStocktake())
      dialogs.inform("The stocktake is finished: all " + Items(sheet->size()) + " are counted.");
  } else {
    dialogs.inform(std::to_string(counted) + " of " + Items(sheet->size()) +
                   " are counted. The stocktake goes on with the other " +
                   std::to_string(sheet->size() - counted) + " when it is given again.");
  }
  return booked;
}

StocktakeResume ScreenStocktakeDialogs::askResume(const std::string& text) {
  return AskStocktakeResume(app_, text);
}

StocktakeAnswer ScreenStocktakeDialogs::enterCount(const StocktakeShown& shown) {
  return EnterStocktakeCount(app_, shown);
}

void ScreenStocktakeDialogs::inform(const std::string& text) {
  tui::messageBox(app_, text, tui::MessageKind::Information);
}

void StocktakeCommand(tui::Application& app) {
  ScreenStocktakeDialogs dialogs(app);
  RunStocktake(dialogs);
}

void PrintCountSheetCommand(tui::Application& /*app*/) {
  const std::optional<std::vector<CountSheetRow>> sheet = BuildCountSheet();
  if (!sheet) return;
  if (sheet->empty()) {
    reporter().error(std::string(NoStationeryText));
    return;
  }
  PrintReport("the count sheet", CountSheetLines(*sheet, TodayText()));
}

}  // namespace qb
