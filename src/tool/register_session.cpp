#include "tool/register_session.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "stock/stock_file.h"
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
  StockFile.close();
  lock_.reset();
}

}  // namespace qb
