#include "sys/file_io.h"

#include <cerrno>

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
    if (put == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace qb
