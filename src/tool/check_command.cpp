#include "tool/check_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/file_copy.h"
#include "sys/file_io.h"
#include "sys/folder_names.h"
#include "sys/os.h"
#include "sys/program_dir.h"
#include "sys/reporter.h"
#include "tool/register_check.h"
#include "tool/register_scan.h"
#include "tool/register_session.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {

namespace {

// The problems of the register open in StockFile; false after a reported failure.
bool FindProblems(std::vector<Problem>& problems) {
  RegisterFacts facts;
  if (!ScanRegister(facts)) return false;
  std::vector<std::string> names;
  if (!FolderNames(ProgramDir, names)) {
    reporter().error("Could not list " + ProgramDir + ": " + std::strerror(errno));
    return false;
  }
  problems = CheckRegister(facts, names,
                           [](const std::string& name) { return ReadLogFacts(ProgramDir + name); });
  return true;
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
  for (const Problem* p : mends)
    if (p->kind == ProblemKind::OtherCaseLog) files.push_back(p->file);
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

}  // namespace

int CheckCommand(Output& out) {
  const RegisterSession session(LockMode::Shared, RegisterSession::Missing::Refuse);
  if (!session) return ExitCannot;
  std::vector<Problem> problems;
  if (!FindProblems(problems)) return ExitCannot;
  for (const Problem& p : problems) {
    out.write(p.text);
    out.write("\n");
  }
  return problems.empty() ? ExitDone : ExitProblems;
}

int RepairCommand(Output& out) {
  const RegisterSession session(LockMode::Exclusive, RegisterSession::Missing::Refuse);
  if (!session) return ExitCannot;
  std::vector<Problem> problems;
  if (!FindProblems(problems)) return ExitCannot;
  std::vector<const Problem*> mends;
  for (const Problem& p : problems)
    if (p.mendable) mends.push_back(&p);
  int result = ExitDone;
  if (!mends.empty()) {
    const std::string backup = BackUp(mends);
    if (backup.empty()) return ExitCannot;
    out.write("backup: " + backup + "\n");
    // The partial record goes first: the leftover copy is looked for among whole records.
    for (const Problem* p : mends) {
      if (!Mend(*p)) {
        result = ExitCannot;
        continue;
      }
      out.write("repaired: " + p->text + "\n");
    }
    if (!FindProblems(problems)) return ExitCannot;
  }
  for (const Problem& p : problems) {
    out.write("left: " + p.text + "\n");
    if (result == ExitDone) result = ExitProblems;
  }
  return result;
}

}  // namespace qb
