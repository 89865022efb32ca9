#include "tool/register_session.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "stock/stock_file.h"
#include "sys/file_handle.h"
#include "sys/os.h"
#include "sys/program_dir.h"
#include "sys/reporter.h"

namespace qb {

RegisterSession::RegisterSession(LockMode mode, Missing missing) {
  const std::string path = ProgramDir + std::string(StockFileName);
  struct stat st {};
  if (missing == Missing::Refuse && os().lstat(path, &st) != 0 && errno == ENOENT) {
    reporter().error("No register in " + ProgramDir + " (" + std::string(StockFileName) +
                     " is missing)");
    return;
  }
  lock_.emplace(mode);
  if (!*lock_) return;
  // Neither the lock file nor the register can be opened for writing: a change cannot be made
  // here at all, and the system says why (a read-only disk, a folder the user may not write).
  if (mode == LockMode::Exclusive && !lock_->held()) {
    const FileHandle probe =
        FileHandle::openData(LockFilePath(), O_RDWR | O_CREAT, 0666, FileHandle::Links::Refuse);
    reporter().error("Cannot write in " + ProgramDir + ": " +
                     std::strerror(probe ? EACCES : errno));
    return;
  }
  // A change made where locks do nothing could cross another desk's, as the program's own
  // start-up refuses too.
  if (mode == LockMode::Exclusive && !lock_->shutsOutOthers()) {
    reporter().error(LocksDoNotWorkText);
    return;
  }
  // A command that only reads needs only to read: a register the user may not write, or one on
  // a read-only disk, can still be checked, exported and listed.
  const bool opened =
      mode == LockMode::Shared ? StockFile.openForReading(path) : StockFile.openOrCreate(path);
  if (!opened) {
    reporter().error("Could not open " + path + ": " + std::strerror(errno));
    return;
  }
  open_ = true;
}

RegisterSession::~RegisterSession() {
  release();
}

void RegisterSession::release() {
  StockFile.close();
  lock_.reset();
  open_ = false;
}

}  // namespace qb
