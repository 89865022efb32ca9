#include "sys/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/os.h"

namespace qb {

namespace {

constexpr std::size_t CopyBlock = std::size_t{64} * 1024;

bool CopyBytes(int from, int to) {
  std::unique_ptr<char[]> buf(new char[CopyBlock]);
  for (;;) {
    const ssize_t got = ReadFully(from, buf.get(), CopyBlock);
    if (got < 0) return false;
    if (got > 0 && !WriteFully(to, buf.get(), static_cast<std::size_t>(got))) return false;
    if (static_cast<std::size_t>(got) < CopyBlock) return true;
  }
}

}  // namespace

bool CopyToNewFile(const std::string& source, const std::string& target) {
  // O_NONBLOCK: a FIFO put where a file was expected must not stall the copy.
  FileHandle from = FileHandle::open(source, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!from) return false;
  struct stat st {};
  if (::fstat(from.fd(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  FileHandle to = FileHandle::open(target, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (!to) return false;
  bool ok = CopyBytes(from.fd(), to.fd()) && os().fsync(to.fd()) == 0;
  ok = to.close() && ok;
  if (!ok) {
    const int error = errno;
    os().unlink(target);
    errno = error;
  }
  return ok;
}

}  // namespace qb
