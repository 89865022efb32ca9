#pragma once
// The rules of `check`: what can be wrong with a register and its logs, from facts gathered
// beforehand, so the rules themselves touch no file.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "journal/journal_file.h"
#include "side_files/side_table.h"

namespace qb {

// What the rules need to know of the register.
struct RegisterFacts {
  struct Item {
    std::string logName;  // as stored (code page 437)
    std::int16_t quantity = 0;
  };
  std::uint64_t size = 0;   // the file's length in bytes
  std::vector<Item> items;  // item n (records 1 to the last whole one) at items[n - 1]
  // Set when the last record is a byte-for-byte copy of this earlier item left by a removal
  // that was interrupted before it shortened the file, or a torn copy of it (leftoverTorn: zeroed
  // in a stretch by a power cut while the file was shortened).
  std::optional<std::uint64_t> leftoverCopyOf;
  bool leftoverTorn = false;
  // Set when the removal note (QUELBX.RMV) records a removal that was interrupted: the item and
  // the log name it removes.
  struct PendingRemoval {
    std::uint64_t item = 0;
    std::string logName;
  };
  std::optional<PendingRemoval> pendingRemoval;
  // Set when the booking note (QUELBX.BKG) records a booking that was interrupted: the item and
  // its log name.
  struct PendingBooking {
    std::uint64_t item = 0;
    std::string logName;
  };
  std::optional<PendingBooking> pendingBooking;
  // The names of the folder, of logs in another case than their own, that are symbolic links or
  // no regular files: such a file is never followed, copied or renamed, but left for a person.
  std::set<std::string> linkedNames = {};
};

// What the rules need to know of one log file.
struct LogFacts {
  int error = 0;                            // errno when it could not be opened or read
  std::optional<std::int16_t> lastBalance;  // the balance of its last movement line
};

// Reads the facts of the file `name` of the folder.
using LogFactsReader = std::function<LogFacts(const std::string& name)>;

enum class ProblemKind {
  PendingRemoval,   // the removal note records a removal that was interrupted
  PendingBooking,   // the booking note records a booking that was interrupted
  PartialRecord,    // the file ends in part of a record
  TooManyItems,     // more items than item numbers reach
  LeftoverCopy,     // the last record is left over from an interrupted removal
  BadLogName,       // a log name that is not eight characters 0-9/A-Z and .LOG
  SharedLog,        // an item whose log is an earlier item's log too
  MissingLog,       // no log under the name, in any case
  OtherCaseLog,     // the log is there only under a lower-case (or mixed) form of its name
  UnreadableLog,    // the log cannot be opened or read
  NoMovementLine,   // the log holds no movement line to compare the quantity with
  QuantityDiffers,  // the quantity is not the last balance of the log
  OrphanLog,        // a log that belongs to no item
  SideFileLine,     // a line of a side file that cannot be read
  SideFileRepeat,   // a second line of a log name in a side file
  SideFileOrphan,   // a line of a side file whose log name no item has
  JournalLine,      // a line of the journal that cannot be read
  JournalCutShort,  // the journal's last line has no line end: cut short while it was written
};

struct Problem {
  ProblemKind kind = ProblemKind::PartialRecord;
  std::uint64_t item = 0;  // the item it concerns; 0 for the register or an orphan log
  std::string text;        // the line `check` prints (UTF-8)
  // Safe for --repair to mend: the pending removal (finished as the next change would), the
  // partial record, the leftover copy, a log found under exactly one other form of its name, and
  // a side file's line whose log name no item has or that repeats one (dropped).
  bool mendable = false;
  // OtherCaseLog: the name the log is found under; OrphanLog: its name; UnreadableLog,
  // NoMovementLine, QuantityDiffers: the name of the log that was read; PendingRemoval: the note;
  // a side file's or the journal's problem: the file's path.
  std::string file = {};
  // OtherCaseLog: the log's own name, which it is renamed to; PendingRemoval: the log it erases;
  // SideFileOrphan, SideFileRepeat: the log name the line carries.
  std::string target = {};
  // A side file's or the journal's problem: the line of the file (1-based).
  std::size_t line = 0;
};

// Every problem of the register described by `facts`, in the folder whose files are `names`:
// the register's own first, then each item's in item order, then the logs that belong to no
// item in name order. Logs are read through `readLog`, at most once each.
std::vector<Problem> CheckRegister(const RegisterFacts& facts,
                                   const std::vector<std::string>& names,
                                   const LogFactsReader& readLog);

// The problem, if any, of item n whose quantity is `quantity` and whose log, read under the
// name `file`, gave `log`: UnreadableLog, NoMovementLine or QuantityDiffers.
std::optional<Problem> BalanceProblem(std::uint64_t n, std::int16_t quantity,
                                      const std::string& file, const LogFacts& log);

// True when `name` has the form of a log name in any case: eight letters or digits and ".LOG".
bool LooksLikeLogName(std::string_view name);

// The problems of the side table `table` beside the register described by `facts`: each line
// that cannot be read or repeats a log name, then each row whose log name no item has, in the
// file's order, each named by the file's path and line. The repeats and the orphans are mendable
// (their lines dropped); a line that cannot be read is left for a person.
std::vector<Problem> CheckSideTable(const SideTable& table, const RegisterFacts& facts);

// The problems of the journal at `path` as a read of it found them (`read`): each line that is no
// journal line, then a last line cut short, each named by the path and line. None is mendable:
// the journal is history, and even a damaged or torn line is the only trace of the change it was
// written for (a change's line is its last step, so the change itself was made); readers skip
// such lines. A journal that could not be read is one problem of its own.
std::vector<Problem> CheckJournal(const std::string& path, const JournalReadStatus& read);

}  // namespace qb
