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
  lock_.emplace(mode, LockWait, false);
  // A change where the lock file cannot be made or opened for writing (a read-only disk, a folder
  // the user may not write) cannot be made at all, and the system says why.
  const LockResult result = lock_->result();
  if (mode == LockMode::Exclusive &&
      (result == LockResult::Unneeded || result == LockResult::NoLockFile)) {
    const FileHandle probe =
        FileHandle::openData(LockFilePath(), O_RDWR | O_CREAT, 0666, FileHandle::Links::Refuse);
    const int error = probe ? EACCES : errno;
    // Where the register could be written, the lock file's own trouble (a folder of its name in
    // the way) is named by the lock.
    if (result == LockResult::Unneeded || error == EACCES || error == EROFS || error == EPERM ||
        error == ENOSPC) {
      reporter().error("Cannot write in " + ProgramDir + ": " + std::strerror(error));
      return;
    }
  }
  if (!*lock_) {
    if (result != LockResult::Stopped) reporter().error(lock_->failureText());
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
