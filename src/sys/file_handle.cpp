/*
 * Gives each open descriptor a single owner, which closes it when destroyed, reassigned or told
 * to. Moving passes the descriptor on through release and leaves the source empty.
 */
#include "sys/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "sys/os.h"

namespace qb {

FileHandle::~FileHandle() {
  close();
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

FileHandle FileHandle::open(const std::string& path, int flags, mode_t mode) {
  return FileHandle(os().open(path, flags, mode));
}

FileHandle FileHandle::openData(const std::string& path, int flags, mode_t mode, Links links) {
  int extra = O_NONBLOCK | O_NOCTTY;
  if (links == Links::Refuse) extra |= O_NOFOLLOW;
  FileHandle file = open(path, flags | extra, mode);
  if (!file) return file;
  // Gives up the file, keeping `error` as errno past the close.
  auto refuse = [&file](int error) {
    file.close();
    errno = error;
    return FileHandle();
  };
  struct stat st {};
  if (os().fstat(file.fd(), &st) != 0) return refuse(errno);
  if (!S_ISREG(st.st_mode)) return refuse(EINVAL);
  // Reads and writes wait as usual from here on.
  const int status = os().fcntl(file.fd(), F_GETFL, 0);
  // Clears only O_NONBLOCK, so other status flags the caller asked for, such as O_APPEND, stay
  // set.
  if (status < 0 || os().fcntl(file.fd(), F_SETFL, status & ~O_NONBLOCK) != 0) return refuse(errno);
  return file;
}

bool FileHandle::close() {
  if (fd_ < 0) return true;
  const int fd = fd_;
  // Forgotten before the close, so a failed close is not tried again on a number that may by then
  // belong to another file.
  fd_ = -1;
  return os().close(fd) == 0;
}

int FileHandle::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace qb
