#include "tool/export_command.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "codepage/cp437.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "logs/movement_line.h"
#include "logs/text_line_reader.h"
#include "stock/item_levels.h"
#include "stock/log_name.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/file_handle.h"
#include "sys/program_dir.h"
#include "sys/progress.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"
#include "tool/export_rows.h"
#include "tool/item_now.h"
#include "tool/register_scan.h"
#include "tool/register_session.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {

namespace {

// The header of a log: its first four lines (title, empty line, heading, rule) are no movement
// lines and are passed over without a word.
constexpr std::size_t HeaderLines = 4;

// Writes JSON objects one after another as the elements of one array.
class JsonArray {
 public:
  explicit JsonArray(Output& out) : out_(out) { out_.write("["); }
  ~JsonArray() { out_.write(first_ ? "]\n" : "\n]\n"); }
  JsonArray(const JsonArray&) = delete;
  JsonArray& operator=(const JsonArray&) = delete;
  void add(const nlohmann::ordered_json& element) {
    out_.write(first_ ? "\n  " : ",\n  ");
    first_ = false;
    out_.write(element.dump());
  }

 private:
  Output& out_;
  bool first_ = true;
};

// What a movement export takes of an item under the lock: its number, log name and description.
struct ListedItem {
  std::uint64_t n = 0;
  std::string logName;
  std::string description;  // code page 437
};

// Streams the movement lines of item n's log as CSV, or into `array` when there is one; false
// (reported) when something was skipped. The log is read after the lock was given up: lines
// booked since are exported too, and a log erased since by a removal at a desk is no failure.
bool ExportLog(const ListedItem& listed, Output& out, JsonArray* array) {
  const std::uint64_t n = listed.n;
  const std::string& name = listed.logName;
  StockRecord r;
  r.Description.set(listed.description);
  const std::string item = "item " + std::to_string(n) + ": ";
  if (!IsLogName(name)) {
    std::string shown;
    codepage::appendCp437AsUtf8(shown, name);
    reporter().error(item + "\"" + shown + "\" is not a log name; its movements are not exported");
    return false;
  }
  const FileHandle log =
      FileHandle::openData(ProgramDir + name, O_RDONLY, 0644, FileHandle::Links::Refuse);
  if (!log) {
    const int error = errno;
    ItemNow now;
    if (error == ENOENT && LookAgain(n, name, name, now) == ItemLook::Changed) return true;
    reporter().error(item + "log " + name + " cannot be read: " + std::strerror(error));
    return false;
  }
  // The description as the rows take it: UTF-8 for JSON, a CSV field for CSV.
  std::string description;
  if (array)
    codepage::appendCp437AsUtf8(description, r.Description.view());
  else
    description = DescriptionCsvField(r);
  TextLineReader reader(log.fd());
  std::string_view line;
  std::size_t number = 0;
  std::size_t skipped = 0;
  std::size_t firstSkipped = 0;
  while (reader.next(line)) {
    ++number;
    const auto m = ParseMovementLine(line);
    if (!m) {
      if (number > HeaderLines && skipped++ == 0) firstSkipped = number;
      continue;
    }
    if (array) {
      array->add(MovementJson(n, description, *m));
    } else {
      AppendMovementCsv(out.buffer(), n, description, *m);
      out.wrote();
    }
  }
  bool complete = true;
  if (skipped > 0) {
    reporter().error(item + "log " + name + ": " + std::to_string(skipped) +
                     (skipped == 1
                          ? " line that is not a movement line was skipped (line "
                          : " lines that are not movement lines were skipped (from line ") +
                     std::to_string(firstSkipped) + ")");
    complete = false;
  }
  if (reader.failed()) {
    reporter().error(item + "log " + name + " could not be read to its end");
    complete = false;
  }
  return complete;
}

// What the items' rows hold beside their records: their levels and when they were last counted.
class BesideRecords {
 public:
  // When each item was last counted: the time of the journal's last Count line for its log name,
  // from one read of the whole journal. False when the journal is there but cannot be read
  // (reported); the times are then not known.
  bool readLastCounts() {
    const std::string path = JournalPath();
    const JournalReadStatus status = ReadJournal(path, [this](const JournalEntry& e) {
      if (e.operation == JournalCount) lastCounts_.insert_or_assign(e.logName, e.time);
    });
    if (status.readable) return true;
    const int error = errno;
    reporter().error("Cannot read " + MessagePath(path) + ": " + std::strerror(error) +
                     "; the last counts are not exported");
    return false;
  }
  // Under the register lock: the levels of QUELBX.ITM (its damaged lines reported). False when
  // it cannot be read (reported); the levels are then not known.
  bool readLevels() {
    std::optional<LevelsByLogName> levels = ReadAllLevels(true);
    if (!levels) return false;
    levels_ = std::move(*levels);
    return true;
  }
  ItemBeside of(const StockRecord& r) const {
    ItemBeside b;
    const std::string name = r.LogName.get();
    if (const auto l = levels_.find(name); l != levels_.end()) b.levels = &l->second;
    if (const auto c = lastCounts_.find(name); c != lastCounts_.end()) b.lastCounted = c->second;
    return b;
  }

 private:
  std::unordered_map<std::string, std::string> lastCounts_;
  LevelsByLogName levels_;
};

}  // namespace

int ExportCommand(bool movements, bool json, Output& out) {
  std::optional<JsonArray> array;
  std::vector<ListedItem> listed;
  bool complete = true;
  // The journal only grows, and is read before the lock is taken: a desk's count made meanwhile
  // is as if the export had been made a moment before it.
  BesideRecords beside;
  if (!movements && !beside.readLastCounts()) complete = false;
  {
    RegisterSession session(LockMode::Shared, RegisterSession::Missing::Refuse);
    if (!session) return ExitCannot;
    // The levels, as the register holds its items at this moment.
    if (!movements && !beside.readLevels()) complete = false;
    // Nothing is written while the lock is held: a pipe that is not read (a pager left open)
    // must not keep the desks waiting.
    out.hold(true);
    if (json)
      array.emplace(out);
    else
      out.write(movements ? MovementCsvHeader : ItemCsvHeader);
    std::uint64_t size = 0;
    const bool read = ForEachRecord(
        [&](std::uint64_t n, const StockRecord& r) {
          if (movements) {
            listed.push_back({n, r.LogName.get(), r.Description.get()});
          } else if (array) {
            array->add(ItemJson(n, r, beside.of(r)));
          } else {
            AppendItemCsv(out.buffer(), n, r, beside.of(r));
            out.wrote();
          }
        },
        size);
    if (!read) return ExitCannot;
    if (size % RecordSize != 0) {
      reporter().error(std::string(StockFileName) + " ends in a partial record of " +
                       std::to_string(size % RecordSize) + " bytes, which is not exported");
      complete = false;
    }
  }
  out.hold(false);
  // The logs are read with the lock given up.
  if (movements) {
    LongWork work("Exporting the movements");
    JsonArray* const elements = array ? &*array : nullptr;
    for (std::size_t i = 0; i < listed.size(); ++i) {
      complete = ExportLog(listed[i], out, elements) && complete;
      work.advance(i + 1, listed.size());
    }
  }
  return complete ? ExitDone : ExitProblems;
}

}  // namespace qb
