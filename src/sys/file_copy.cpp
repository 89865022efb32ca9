#include "sys/file_copy.h"

#include <fcntl.h>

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
  // A FIFO or a device put where a file was expected is refused without waiting on it.
  const FileHandle from = FileHandle::openData(source, O_RDONLY);
  if (!from) return false;
  FileHandle to = FileHandle::open(target, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (!to) return false;
  bool ok = CopyBytes(from.fd(), to.fd()) && os().fsync(to.fd()) == 0;
  ok = to.close() && ok && SyncFolderOf(target);
  if (!ok) {
    const int error = errno;
    os().unlink(target);
    errno = error;
  }
  return ok;
}

}  // namespace qb
