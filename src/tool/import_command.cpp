#include "tool/import_command.h"

#include <fcntl.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "booking/booking_service.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "logs/text_helpers.h"
#include "side_files/side_table.h"
#include "stock/item_levels.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/file_handle.h"
#include "sys/os.h"
#include "sys/program_dir.h"
#include "sys/progress.h"
#include "sys/reporter.h"
#include "tool/add_items.h"
#include "tool/csv.h"
#include "tool/import_rows.h"
#include "tool/register_session.h"
#include "tool/rows_file.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {

namespace {

// The journal's lines of the items imported, whose logs are `logs`: "Import", nothing before,
// the quantity after; for an item with levels, then the line that the levels command writes
// ("Levels", the quantity before and after, the levels in words); joined by CR LF, without the
// last line end.
std::string ImportJournalLines(const std::vector<ImportItem>& items,
                               const std::vector<std::string>& logs) {
  const Desk desk = os().desk();
  JournalEntry e;
  e.time = IsoTime(os().localTime());
  e.login = DeskText(desk.login);
  e.host = DeskText(desk.host);
  std::string lines;
  for (std::size_t i = 0; i < items.size() && i < logs.size(); ++i) {
    e.operation = JournalImport;
    e.logName = logs[i];
    e.description = items[i].description;
    e.before.reset();
    e.after = items[i].quantity;
    e.remark.clear();
    if (i > 0) lines += "\r\n";
    lines += FormatJournalLine(e);
    if (items[i].levels.empty()) continue;
    e.operation = JournalLevels;
    e.before = items[i].quantity;
    e.remark = DescribeLevels(items[i].levels) + " (was " + DescribeLevels({}) + ")";
    lines += "\r\n" + FormatJournalLine(e);
  }
  return lines;
}

std::string LevelText(const std::optional<std::int16_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

// Under the lock: QUELBX.ITM as it is (`old`) and as it is to be with the levels of the items
// imported, whose logs are `logs` (`updated`); both left empty when no item has levels. False
// when the file cannot be read (reported).
bool LevelsTables(const std::vector<ImportItem>& items, const std::vector<std::string>& logs,
                  std::optional<SideTable>& old, std::optional<SideTable>& updated) {
  if (std::ranges::all_of(items, [](const ImportItem& i) { return i.levels.empty(); })) return true;
  old = ReadSideTable(LevelsFilePath(), LevelsSchema());
  if (!old) return false;
  updated = *old;
  for (std::size_t i = 0; i < items.size() && i < logs.size(); ++i) {
    const ItemLevels& l = items[i].levels;
    // The rows were checked as read: every value fits the file.
    if (!l.empty())
      updated->set(RowOf(logs[i], LevelText(l.minimum), LevelText(l.orderUpTo), l.whereKept));
  }
  return true;
}

// Under the lock: the records of the items, then the levels of those that have them (QUELBX.ITM
// rewritten once), then the journal's lines for all of them, in one write, once the records are
// on the disk; a levels file or a journal that cannot take them leaves the register, the levels
// and the journal as they were. False after reporting the failure.
bool WriteJournaledRecords(const std::vector<ImportItem>& items, const std::string& date,
                           const std::vector<std::string>& logs, std::uint64_t& first) {
  std::optional<SideTable> oldLevels;
  std::optional<SideTable> newLevels;
  if (!LevelsTables(items, logs, oldLevels, newLevels)) return false;
  JournalAppend journal(JournalPath(), ImportJournalLines(items, logs));
  if (!journal.ready()) {
    reporter().error(JournalFailedText);
    return false;
  }
  return WriteItemRecords(items, date, logs, first, [&] {
    if (newLevels && !WriteSideTable(*newLevels)) return false;
    if (journal.append()) return true;
    reporter().error(JournalFailedText);
    if (oldLevels) WriteSideTable(*oldLevels);
    return false;
  });
}

// What was imported, as one line: the number of items and their item numbers.
std::string AddedText(std::uint64_t first, std::uint64_t last) {
  if (last == 0) return "imported no items\n";
  if (first == last) return "imported 1 item: number " + std::to_string(first) + "\n";
  return "imported " + std::to_string(last - first + 1) + " items: numbers " +
         std::to_string(first) + " to " + std::to_string(last) + "\n";
}

// Reads the rows of `file` into `items`, naming each refusal as it is met; false when anything
// was refused (the file is then not taken).
bool ReadRows(const RowsFile& file, std::vector<ImportItem>& items) {
  LongWork work("Reading " + file.shown());
  CsvStream csv(file.fd());
  ImportRowReader rows(csv);
  ImportItem item;
  ImportRefusal refusal;
  RefusalNames refused(file.shown());
  for (bool more = true; more;) {
    switch (rows.next(item, refusal)) {
      case ImportRowReader::Row::Item:
        items.push_back(std::move(item));
        break;
      case ImportRowReader::Row::Refused:
        refused.name(refusal);
        break;
      case ImportRowReader::Row::Stop:
        refused.name(refusal);
        more = false;
        break;
      case ImportRowReader::Row::End:
        more = false;
        break;
    }
    file.advance(work, csv.consumed());
  }
  refused.finish();
  return refused.count() == 0;
}

// The items of the register now, read without the lock (0 when there is none yet).
std::uint64_t RegisterItems() {
  const FileHandle dat = FileHandle::openData(ProgramDir + std::string(StockFileName), O_RDONLY);
  const off_t size = dat ? os().fileSize(dat.fd()) : -1;
  const std::uint64_t records = size > 0 ? static_cast<std::uint64_t>(size) / RecordSize : 0;
  return records > 0 ? records - 1 : 0;
}

// True when `adding` items fit behind `before`; false after saying that they do not.
bool Fits(std::uint64_t before, std::uint64_t adding, const std::string& shown) {
  if (before + adding <= MaxItems) return true;
  reporter().error(shown + ": " + std::to_string(adding) + " items would make " +
                   std::to_string(before + adding) + ", more than the " + std::to_string(MaxItems) +
                   " that item numbers reach; nothing was imported");
  return false;
}

}  // namespace

int ImportCommand(const std::string& file, Output& out) {
  std::vector<ImportItem> items;
  std::string shown;
  {
    const RowsFile rows(file);
    if (!rows.opened()) return ExitCannot;
    shown = rows.shown();
    if (!ReadRows(rows, items)) {
      reporter().error(shown + ": nothing was imported");
      return ExitProblems;
    }
  }

  // A list that would pass the last item number is refused before any log is made; it is
  // looked at again under the lock, as another desk may add meanwhile.
  if (!Fits(RegisterItems(), items.size(), shown)) return ExitProblems;
  if (items.empty()) {
    const RegisterSession session(LockMode::Exclusive, RegisterSession::Missing::Create);
    if (!session) return ExitCannot;
    out.write(AddedText(0, 0));
    return ExitDone;
  }
  const std::string date = TodayText();
  std::vector<std::string> logs;
  {
    LongWork work("Making the logs");
    if (!MakeItemLogs(items, date, logs, work)) {
      reporter().error(shown + ": nothing was imported");
      return ExitCannot;
    }
  }
  std::uint64_t first = 0;
  int code = ExitDone;
  bool locked = false;  // the register was had: a failure after that undid a part way import
  {
    LongWork work("Writing the register");
    RegisterSession session(LockMode::Exclusive, RegisterSession::Missing::Create);
    locked = static_cast<bool>(session);
    if (!session) {
      code = ExitCannot;
    } else {
      // As every change at a desk does, a removal that was cut short is finished first, so that
      // the new items do not go behind the copy it left.
      RepairInterruptedRemove();
      const std::optional<std::uint64_t> count = StockFile.recordCount();
      if (!count) {
        reporter().error("Error reading database file");
        code = ExitCannot;
      } else if (!Fits(*count > 0 ? *count - 1 : 0, items.size(), shown)) {
        code = ExitProblems;
      } else if (!WriteJournaledRecords(items, date, logs, first)) {
        code = ExitCannot;
      }
    }
  }
  if (code != ExitDone) {
    EraseItemLogs(logs);
    if (code == ExitCannot && locked) reporter().error(shown + ": nothing was imported");
    return code;
  }
  out.write(AddedText(first, first + items.size() - 1));
  return ExitDone;
}

}  // namespace qb
