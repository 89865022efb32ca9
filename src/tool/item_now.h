#pragma once
// A second look at one item, for a command that read the register under the lock and its logs
// after giving the lock up: what the item holds now, taken under a short shared lock (one record
// read and a look at its log's size), so that a change made at a desk since the first read is not
// taken for a problem.

#include <cstdint>
#include <string>

namespace qb {

struct ItemNow {
  std::int16_t quantity = 0;
  int logError = 0;            // errno when the log's size could not be taken (it is missing)
  std::uint64_t logBytes = 0;  // the log's size at that moment
};

enum class ItemLook {
  Same,     // record n still names `logName`: `now` holds what it has now
  Changed,  // record n no longer names it (removed, or another item moved in, at another desk)
  Failed,   // the lock or the read failed (reported): nothing can be told
};

// Under a shared register lock: record n of ProgramDir's register, and the size of the log
// `file` of the folder. StockFile is opened by its path for the look and closed again.
ItemLook LookAgain(std::uint64_t n, const std::string& logName, const std::string& file,
                   ItemNow& now);

}  // namespace qb
