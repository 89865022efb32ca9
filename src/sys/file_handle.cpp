#include "sys/file_handle.h"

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

bool FileHandle::close() {
  if (fd_ < 0) return true;
  const int fd = fd_;
  fd_ = -1;
  return os().close(fd) == 0;
}

int FileHandle::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace qb
