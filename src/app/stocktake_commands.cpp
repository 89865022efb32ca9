#include "app/stocktake_commands.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "booking/booking_service.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "logs/text_helpers.h"
#include "reports/print_report.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "stocktake/count_sheet.h"
#include "stocktake/item_now.h"
#include "stocktake/stocktake_notes.h"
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

// The walk's items: the sheet, less those removed at another desk since it was made, and how
// many of them the stocktake has counted, kept as counts come in so that showing it costs the
// same at the last item as at the first.
struct Walk {
  std::vector<CountSheetRow> sheet;
  std::unordered_set<std::string> listed;  // the sheet's log names
  std::unordered_set<std::string> gone;
  std::size_t countedNow = 0;  // of the items listed and not gone, those in the progress

  explicit Walk(std::vector<CountSheetRow> rows) : sheet(std::move(rows)) {
    for (const CountSheetRow& row : sheet) listed.insert(row.logName);
  }
  std::size_t total() const { return sheet.size() - gone.size(); }
  // How many of the items are counted in `p`, worked out afresh.
  std::size_t counted(const StocktakeProgress& p) const {
    std::size_t n = 0;
    for (const CountSheetRow& row : sheet)
      n += p.counted.contains(row.logName) && !gone.contains(row.logName) ? 1 : 0;
    return n;
  }
  // Notes `logName` as counted in `p`.
  void count(StocktakeProgress& p, const std::string& logName) {
    if (p.counted.insert(logName).second && listed.contains(logName) && !gone.contains(logName))
      ++countedNow;
  }
  // Drops `logName`, removed at another desk, from the walk.
  void drop(const StocktakeProgress& p, const std::string& logName) {
    if (gone.insert(logName).second && p.counted.contains(logName)) --countedNow;
  }
};

std::string Items(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " item" : " items");
}

bool EndStocktake() {
  const ExclusiveLock lock;
  return lock && EndStocktakeLocked();
}

// The stocktake to walk: the one on record, or a new one; nothing when the user cancels, the one
// on record turns out to be all counted (it is finished then), or the progress cannot be read.
std::optional<StocktakeProgress> ChooseStocktake(StocktakeDialogs& dialogs, const Walk& walk) {
  std::optional<StocktakeProgress> progress = ReadStocktakeProgress(true);
  if (!progress) return std::nullopt;
  if (progress->began.empty()) return StocktakeProgress{Now(), {}};
  AddJournalCounts(*progress, JournalPath());
  const std::size_t counted = walk.counted(*progress);
  if (counted == walk.total()) {
    // Counted to the end in other ways (the Count command, another desk): it is done.
    if (EndStocktake())
      dialogs.inform("The stocktake begun " + Shown(progress->began) + " is finished: all " +
                     Items(walk.total()) + " are counted.");
    return std::nullopt;
  }
  const std::string text =
      "A stocktake begun " + Shown(progress->began) + " is on record: " + std::to_string(counted) +
      " of " + Items(walk.total()) + " counted. Go on with the " +
      std::to_string(walk.total() - counted) + " not counted, or begin a new one?";
  switch (dialogs.askResume(text)) {
    case StocktakeResume::GoOn:
      return progress;
    case StocktakeResume::Cancel:
      return std::nullopt;
    case StocktakeResume::New:
      break;
  }
  if (!EndStocktake()) return std::nullopt;
  return StocktakeProgress{Now(), {}};
}

enum class Booked { Yes, No, Gone };

// Books the count of `row` on the item wherever it is now, and notes it in the stocktake.
Booked BookCount(const CountSheetRow& row, const MovementInput& input, const std::string& date,
                 Walk& walk, StocktakeProgress& progress, StocktakeNotes& notes) {
  const ExclusiveLock lock;
  if (!lock) return Booked::No;
  const std::uint16_t number = ItemNumberNow(row.number, row.logName);
  if (number == 0) {
    reporter().error(std::string(ItemChangedText));
    return Booked::Gone;
  }
  if (!Book({number, row.logName, Direction::In, input.quantity,
             CountRemark(input.quantity, input.remark), date},
            SetToCount()))
    return Booked::No;
  // The journal holds the count even when the note cannot be written: it counts as counted.
  walk.count(progress, row.logName);
  // With the items counted at other desks meanwhile, when they count in the same stocktake.
  if (notes.note(row.logName, Now()) && notes.held().began == progress.began) {
    for (const std::string& logName : notes.takeNewlyCounted()) walk.count(progress, logName);
  }
  return Booked::Yes;
}

}  // namespace

std::size_t RunStocktake(StocktakeDialogs& dialogs) {
  // Counts are dated when the command starts, as In and Out are.
  const std::string date = TodayText();
  std::optional<std::vector<CountSheetRow>> sheet = BuildCountSheet();
  if (!sheet) return 0;
  if (sheet->empty()) {
    reporter().error(std::string(NoStationeryText));
    return 0;
  }
  Walk walk(std::move(*sheet));
  std::optional<StocktakeProgress> progress = ChooseStocktake(dialogs, walk);
  if (!progress) return 0;

  // The walk's notes remember how far they have read QUELBX.STK: each count reads only the
  // lines added since, and appends its own. Read once here, so that the first count does not
  // read the whole file either (a file it cannot read is reported again by the count).
  StocktakeNotes notes(progress->began);
  if (const SharedLock lock; lock) notes.read();
  walk.countedNow = walk.counted(*progress);
  std::size_t booked = 0;
  for (const CountSheetRow& row : walk.sheet) {
    bool next = false;
    while (!next && !progress->counted.contains(row.logName)) {
      const StocktakeAnswer answer =
          dialogs.enterCount({row.description, row.whereKept, walk.countedNow, walk.total()});
      switch (answer.action) {
        case StocktakeAnswer::Action::Stop:
          return booked;
        case StocktakeAnswer::Action::Again:
          continue;
        case StocktakeAnswer::Action::Skip:
          next = true;
          break;
        case StocktakeAnswer::Action::Book:
          // A booking refused (reported: the register busy at another desk, a log or the journal
          // that cannot take the line) shows the item again, to try once more or skip it; an
          // item removed at another desk drops out.
          switch (BookCount(row, answer.input, date, walk, *progress, notes)) {
            case Booked::Yes:
              ++booked;
              next = true;
              break;
            case Booked::Gone:
              walk.drop(*progress, row.logName);
              next = true;
              break;
            case Booked::No:
              break;
          }
          break;
      }
    }
  }

  const std::size_t counted = walk.countedNow;
  if (counted == walk.total()) {
    if (EndStocktake())
      dialogs.inform("The stocktake is finished: all " + Items(walk.total()) + " are counted.");
  } else {
    dialogs.inform(std::to_string(counted) + " of " + Items(walk.total()) +
                   " are counted. The stocktake goes on with the other " +
                   std::to_string(walk.total() - counted) + " when it is given again.");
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
