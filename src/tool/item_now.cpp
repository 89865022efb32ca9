/*
 * Reads one item's record afresh under the shared lock and compares its log name with the one the
 * caller saw, to tell whether number n still means the same item.
 */
#include "tool/item_now.h"

#include <sys/stat.h>

#include <cerrno>

#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/program_dir.h"
#include "sys/reporter.h"

namespace qb {

ItemLook LookAgain(std::uint64_t n, const std::string& logName, const std::string& file,
                   ItemNow& now) {
  const SharedLock lock;
  if (!lock) return ItemLook::Failed;
  StockRecord r;
  const bool read = StockFile.reopen() &&
                    os().lseek(StockFile.fd(), static_cast<off_t>(n * RecordSize), SEEK_SET) >= 0;
  const ssize_t got = read ? ReadFully(StockFile.fd(), &r, RecordSize) : -1;
  if (got < 0) {
    StockFile.close();
    reporter().error("Error reading database file");
    return ItemLook::Failed;
  }
  StockFile.close();
  // A short read means the register now ends before this item, which counts as changed, not as a
  // failure.
  if (got != static_cast<ssize_t>(RecordSize) || r.LogName.view() != logName)
    return ItemLook::Changed;
  now = {r.Quantity, 0, 0};
  struct stat st {};
  // A log that cannot be looked at does not fail the look: its errno goes to the caller.
  if (os().lstat(ProgramDir + file, &st) != 0)
    now.logError = errno;
  else
    now.logBytes = static_cast<std::uint64_t>(st.st_size);
  return ItemLook::Same;
}

}  // namespace qb
