#include "tool/check_command.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal_file.h"
#include "stock/item_levels.h"
#include "stock/log_name.h"
#include "stock/register_lock.h"
#include "stock/removal_note.h"
#include "stock/stock_file.h"
#include "stocktake/stocktake_progress.h"
#include "sys/file_copy.h"
#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/folder_names.h"
#include "sys/os.h"
#include "sys/program_dir.h"
#include "sys/progress.h"
#include "sys/reporter.h"
#include "tool/item_now.h"
#include "tool/register_check.h"
#include "tool/register_scan.h"
#include "tool/register_session.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {

namespace {

// The side files keyed by an item's log name, each a table (side_table.h): check names their
// lines that no item has, that repeat a log name or that cannot be read, and --repair drops the
// first two. A new side file of that kind joins them with one line here.
struct KeyedSideFile {
  std::string_view name;
  SideTableSchema (*schema)();
};
constexpr KeyedSideFile KeyedSideFiles[] = {
    {LevelsFileName, LevelsSchema},
    {StocktakeFileName, StocktakeSchema},
};

// What check reads under the register lock: the register, the names of its folder, the side
// files keyed by log name, and how long the journal is (it is read up to there afterwards).
struct Snapshot {
  RegisterFacts facts;
  std::vector<std::string> names;
  std::vector<SideTable> sideTables;         // as KeyedSideFiles lists them
  std::optional<std::uint64_t> journalSize;  // nothing: the journal cannot be read
};

// The journal's size now; 0 when there is none. Nothing when it cannot be opened (a link, no
// regular file, no rights): a problem for check to name.
std::optional<std::uint64_t> JournalSize() {
  const FileHandle journal =
      FileHandle::openData(JournalPath(), O_RDONLY, 0644, FileHandle::Links::Refuse);
  if (!journal) {
    if (errno == ENOENT) return 0;
    return std::nullopt;
  }
  const off_t bytes = os().fileSize(journal.fd());
  if (bytes < 0) return std::nullopt;
  return static_cast<std::uint64_t>(bytes);
}

// Takes the snapshot of the register open in StockFile; false after a reported failure.
bool TakeSnapshot(Snapshot& s) {
  if (!ScanRegister(s.facts)) return false;
  if (!FolderNames(ProgramDir, s.names)) {
    reporter().error("Could not list " + ProgramDir + ": " + std::strerror(errno));
    return false;
  }
  s.sideTables.clear();
  for (const KeyedSideFile& file : KeyedSideFiles) {
    std::optional<SideTable> table =
        ReadSideTable(ProgramDir + std::string(file.name), file.schema());
    if (!table) return false;
    s.sideTables.push_back(std::move(*table));
  }
  s.journalSize = JournalSize();
  // A log under another case than its own is renamed by a repair, unless it is a link.
  for (const std::string& name : s.names) {
    if (!LooksLikeLogName(name) || IsLogName(name)) continue;
    struct stat st {};
    if (os().lstat(ProgramDir + name, &st) != 0 || !S_ISREG(st.st_mode))
      s.facts.linkedNames.insert(name);
  }
  return true;
}

// A problem of a log read after the lock was given up may be a change made at a desk since:
// an In or Out appended a line (and changed the quantity), a removal erased the log. Such a
// problem is looked at again: the item as it is now, taken under a short lock, against its log
// read up to the size it had then (lines appended later are no problem). Nothing when it is
// gone; the problem as it stands now otherwise.
std::optional<Problem> Confirmed(const Problem& p, const Snapshot& s) {
  const bool log = p.kind == ProblemKind::UnreadableLog || p.kind == ProblemKind::NoMovementLine ||
                   p.kind == ProblemKind::QuantityDiffers;
  if (!log || p.item == 0 || p.item > s.facts.items.size()) return p;
  ItemNow now;
  switch (LookAgain(p.item, s.facts.items[p.item - 1].logName, p.file, now)) {
    case ItemLook::Changed:
      return std::nullopt;
    case ItemLook::Failed:
      return p;
    case ItemLook::Same:
      break;
  }
  LogFacts facts;
  if (now.logError != 0)
    facts.error = now.logError;
  else
    facts = ReadLogFacts(ProgramDir + p.file, now.logBytes);
  return BalanceProblem(p.item, now.quantity, p.file, facts);
}

// The problems of the snapshot, its logs read now, without the lock; `work` advanced per item.
std::vector<Problem> FindProblems(const Snapshot& s, LongWork& work) {
  std::uint64_t read = 0;
  const std::uint64_t items = s.facts.items.size();
  const std::vector<Problem> found = CheckRegister(s.facts, s.names, [&](const std::string& name) {
    work.advance(++read, items);
    return ReadLogFacts(ProgramDir + name);
  });
  std::vector<Problem> problems;
  for (const Problem& p : found)
    if (std::optional<Problem> c = Confirmed(p, s)) problems.push_back(std::move(*c));
  for (const SideTable& table : s.sideTables)
    for (Problem& p : CheckSideTable(table, s.facts)) problems.push_back(std::move(p));
  // The journal as it was under the lock: lines a desk appends meanwhile are not looked at, so a
  // line being written is never taken for one cut short.
  if (!s.journalSize || *s.journalSize > 0) {
    const JournalReadStatus journal =
        s.journalSize ? ReadJournal(
                            JournalPath(), [](const JournalEntry&) {}, *s.journalSize)
                      : JournalReadStatus{false, {}, 0};
    for (Problem& p : CheckJournal(JournalPath(), journal)) problems.push_back(std::move(p));
  }
  return problems;
}

// The lines of the side files that a repair drops: those whose log name no item has, and those
// that repeat a log name.
std::vector<Problem> SideFileMends(const Snapshot& s) {
  std::vector<Problem> mends;
  for (const SideTable& table : s.sideTables)
    for (Problem& p : CheckSideTable(table, s.facts))
      if (p.mendable) mends.push_back(std::move(p));
  return mends;
}

// The problems that a repair may mend, which need no log read.
std::vector<Problem> MendableProblems(const Snapshot& s) {
  std::vector<Problem> mendable;
  for (Problem& p : CheckRegister(s.facts, s.names, [](const std::string&) { return LogFacts{}; }))
    if (p.mendable) mendable.push_back(std::move(p));
  return mendable;
}

// A new folder beside the register named for the local date and time, "backup-YYYYMMDD-HHMMSS"
// (with "-2", "-3", ... when that is taken). "" with errno when none can be made.
std::string MakeBackupFolder() {
  const time_t now = ::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "backup-%Y%m%d-%H%M%S", &local);
  for (int n = 1; n < 100; ++n) {
    std::string dir = ProgramDir + stamp;
    if (n > 1) dir += '-' + std::to_string(n);
    dir += '/';
    if (os().mkdir(dir, 0700) == 0) return dir;
    if (errno != EEXIST) return "";
  }
  errno = EEXIST;
  return "";
}

// Copies the register and the logs that the mends rename into a backup folder; its path, or ""
// after reporting the failure.
std::string BackUp(const std::vector<const Problem*>& mends) {
  std::string dir = MakeBackupFolder();
  if (dir.empty()) {
    reporter().error("Could not make a backup folder in " + ProgramDir + ": " +
                     std::strerror(errno));
    return "";
  }
  std::vector<std::string> files = {std::string(StockFileName)};
  struct stat st {};
  for (const Problem* p : mends) {
    if (p->kind == ProblemKind::OtherCaseLog) files.push_back(p->file);
    // The note, and the log that finishing its removal erases, if it is still there.
    if (p->kind == ProblemKind::PendingRemoval) {
      files.push_back(p->file);
      if (IsLogName(p->target) && os().lstat(ProgramDir + p->target, &st) == 0)
        files.push_back(p->target);
    }
  }
  // The side files, as a repair may rewrite them, each one that is there.
  for (const KeyedSideFile& file : KeyedSideFiles)
    if (os().lstat(ProgramDir + std::string(file.name), &st) == 0 && S_ISREG(st.st_mode))
      files.emplace_back(file.name);
  for (const std::string& name : files) {
    if (!CopyToNewFile(ProgramDir + name, dir + name)) {
      reporter().error("Could not back " + ProgramDir + name + " up to " + dir + ": " +
                       std::strerror(errno));
      return "";
    }
  }
  // Each copy has reached the disk with the backup folder; the backup folder itself does with
  // the register's folder (ProgramDir ends in "/": SyncFolderOf syncs that folder).
  if (!SyncFolderOf(ProgramDir)) {
    reporter().error("Could not back up to " + dir + ": " + std::strerror(errno));
    return "";
  }
  return dir;
}

// Mends one problem; false after reporting why it could not be mended.
bool Mend(const Problem& p) {
  switch (p.kind) {
    case ProblemKind::PartialRecord: {
      const auto count = StockFile.recordCount();
      const int fd = StockFile.fd();
      if (count && os().ftruncate(fd, static_cast<off_t>(*count * RecordSize)) == 0 &&
          os().fsync(fd) == 0)
        return true;
      reporter().error("Could not cut the partial record of " + StockFile.path() + ": " +
                       std::strerror(errno));
      return false;
    }
    case ProblemKind::PendingRemoval:
      return FinishInterruptedRemoval();  // reports its own failure
    case ProblemKind::LeftoverCopy:
      if (RepairInterruptedRemove()) return true;
      reporter().error("Could not drop the leftover last record of " + StockFile.path());
      return false;
    case ProblemKind::OtherCaseLog: {
      // Under the exclusive lock no copy of the program makes the log meanwhile; the name is
      // looked at once more all the same, as rename would replace a file of that name.
      const std::string from = ProgramDir + p.file;
      const std::string to = ProgramDir + p.target;
      struct stat st {};
      if (os().lstat(to, &st) == 0) {
        reporter().error("Could not rename " + from + ": " + to + " is there now");
        return false;
      }
      if (RenameFile(from, to)) return true;  // with its folder, so a power cut keeps it
      reporter().error("Could not rename " + from + " to " + to + ": " + std::strerror(errno));
      return false;
    }
    default:
      return false;
  }
}

// Drops the side files' lines that `mends` name (found in `s`), rewriting each file that loses
// one whole (a temporary file, synced, renamed over it), its unknown columns and the lines it
// keeps as they were; says so for each. False when a file could not be written (reported): it is
// then as it was.
bool MendSideFiles(Snapshot& s, const std::vector<Problem>& mends, Output& out) {
  bool all = true;
  for (SideTable& table : s.sideTables) {
    std::vector<const Problem*> dropped;
    for (const Problem& p : mends) {
      if (p.file != table.path()) continue;
      const bool done = p.kind == ProblemKind::SideFileOrphan ? table.erase(p.target)
                                                              : table.dropKeptLine(p.line);
      if (done) dropped.push_back(&p);
    }
    if (dropped.empty()) continue;
    if (!WriteSideTable(table)) {
      all = false;
      continue;
    }
    for (const Problem* p : dropped) out.write("repaired: " + p->text + " (line dropped)\n");
  }
  return all;
}

// Mends each of `mends` in turn, saying so; false when one could not be mended.
bool MendEach(const std::vector<Problem>& mends, Output& out) {
  bool all = true;
  for (const Problem& p : mends) {
    if (!Mend(p)) {
      all = false;
      continue;
    }
    out.write("repaired: " + p.text + "\n");
  }
  return all;
}

// Mends `mends`, found in the snapshot `s`, and then the side files' lines, in the order that is
// safe, taking the snapshot again after each stage. ExitDone, or ExitCannot when a mend failed;
// nothing when the snapshot could not be taken again (reported).
std::optional<int> MendInOrder(Snapshot& s, std::vector<Problem> mends, Output& out) {
  int result = ExitDone;
  // A removal its note records is finished first, as the next change would finish it: that
  // may drop the last record itself, so the rest is looked for again afterwards (the backup
  // holds what they change too). A note still there then is left.
  if (!mends.empty() && mends.front().kind == ProblemKind::PendingRemoval) {
    if (!MendEach({mends.front()}, out)) result = ExitCannot;
    if (!TakeSnapshot(s)) return std::nullopt;
    mends = MendableProblems(s);
    std::erase_if(mends, [](const Problem& p) { return p.kind == ProblemKind::PendingRemoval; });
  }
  // The partial record goes first: the leftover copy is looked for among whole records.
  if (!MendEach(mends, out)) result = ExitCannot;
  if (!TakeSnapshot(s)) return std::nullopt;
  // The side files last, against the items as the mends left them (a finished removal's
  // item has no lines any more).
  if (!MendSideFiles(s, SideFileMends(s), out)) result = ExitCannot;
  if (!TakeSnapshot(s)) return std::nullopt;
  return result;
}

}  // namespace

int CheckCommand(Output& out) {
  Snapshot s;
  {
    RegisterSession session(LockMode::Shared, RegisterSession::Missing::Refuse);
    if (!session) return ExitCannot;
    LongWork work("Reading the register");
    if (!TakeSnapshot(s)) return ExitCannot;
  }
  // The logs are read with the lock given up: a desk may book meanwhile.
  LongWork work("Checking the logs");
  const std::vector<Problem> problems = FindProblems(s, work);
  for (const Problem& p : problems) {
    out.write(p.text);
    out.write("\n");
  }
  return problems.empty() ? ExitDone : ExitProblems;
}

int RepairCommand(Output& out) {
  Snapshot s;
  int result = ExitDone;
  {
    RegisterSession session(LockMode::Exclusive, RegisterSession::Missing::Refuse);
    if (!session) return ExitCannot;
    LongWork work("Reading the register");
    if (!TakeSnapshot(s)) return ExitCannot;
    std::vector<Problem> mends = MendableProblems(s);
    if (!mends.empty() || !SideFileMends(s).empty()) {
      std::vector<const Problem*> listed;
      listed.reserve(mends.size());
      for (const Problem& p : mends) listed.push_back(&p);
      work.say("Backing up and mending");
      const std::string backup = BackUp(listed);
      if (backup.empty()) return ExitCannot;
      out.write("backup: " + backup + "\n");
      const std::optional<int> mended = MendInOrder(s, std::move(mends), out);
      if (!mended) return ExitCannot;
      result = *mended;
    }
  }
  // What is left is found as check finds it, its logs read without the lock.
  LongWork work("Checking the logs");
  for (const Problem& p : FindProblems(s, work)) {
    out.write("left: " + p.text + "\n");
    if (result == ExitDone) result = ExitProblems;
  }
  return result;
}

}  // namespace qb
