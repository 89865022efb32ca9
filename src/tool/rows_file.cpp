/*
 * Opens the source of a command's rows, passes on how much of it has been read, and reports
 * refused rows up to a limit, with a closing count of the rest.
 */
#include "tool/rows_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "sys/os.h"
#include "sys/progress.h"
#include "sys/reporter.h"

namespace qb {

namespace {

// The refusals named one by one; past them, only their number.
constexpr std::size_t RefusalsNamed = 100;

}  // namespace

RowsFile::RowsFile(const std::string& file) : shown_(file == "-" ? "standard input" : file) {
  if (file != "-") {
    handle_ = FileHandle::open(file, O_RDONLY | O_NOCTTY);
    if (!handle_) {
      reporter().error("Could not open " + file + ": " + std::strerror(errno));
      return;
    }
  }
  opened_ = true;
  const off_t size = os().fileSize(fd());
  struct stat st {};
  // A pipe or terminal has no size to measure against, so size_ stays 0 and progress has no total.
  if (os().fstat(fd(), &st) == 0 && S_ISREG(st.st_mode) && size > 0)
    size_ = static_cast<std::uint64_t>(size);
}

bool RowsFile::advance(LongWork& work, std::uint64_t read) const {
  return work.advance(read, size_);
}

void RefusalNames::name(const ImportRefusal& refusal) {
  // Counting goes on past the limit: after 103 refusals, 100 have been named and finish() reports
  // 3 more.
  if (++count_ <= RefusalsNamed)
    reporter().error(shown_ + ": " +
                     (refusal.row > 0 ? "row " + std::to_string(refusal.row) + ": " : "") +
                     refusal.reason);
}

void RefusalNames::finish() const {
  if (count_ > RefusalsNamed)
    reporter().error(shown_ + ": " + std::to_string(count_ - RefusalsNamed) +
                     " more rows were refused");
}

}  // namespace qb
