/*
 * Wraps single system calls into whole operations: complete reads and writes, and name changes
 * followed by a sync of the folder that holds the name. Failures come back as results with errno,
 * and nothing is reported here.
 */
#include "sys/file_io.h"

#include <fcntl.h>

#include <cerrno>

#include "sys/file_handle.h"
#include "sys/os.h"

namespace qb {

ssize_t ReadFully(int fd, void* buf, std::size_t count) {
  auto* p = static_cast<char*>(buf);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = os().read(fd, p + done, count - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // End of file: asked for 10 bytes with 6 left, the result is 6, so callers must compare it
    // with what they wanted.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

bool WriteFully(int fd, const void* buf, std::size_t count) {
  const auto* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = os().write(fd, p + done, count - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Without this, a write that stores nothing would loop forever.
    if (put == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return SyncFolder(slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1));
}

bool SyncFolder(const std::string& folder) {
  FileHandle dir = FileHandle::open(folder, O_RDONLY | O_DIRECTORY);
  if (!dir) return false;
  const bool synced = os().fsync(dir.fd()) == 0;
  const int error = errno;
  dir.close();
  errno = error;
  return synced;
}

bool EraseFile(const std::string& path) {
  // False can also mean that the file is gone but its folder could not be synced.
  return os().unlink(path) == 0 && SyncFolderOf(path);
}

bool RenameFile(const std::string& from, const std::string& to) {
  return os().rename(from, to) == 0 && SyncFolderOf(to);
}

}  // namespace qb
