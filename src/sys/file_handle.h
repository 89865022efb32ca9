#pragma once
// One open file descriptor of the program's, closed exactly once through the os() seam. Every
// place that opens a file holds its descriptor in one of these, so no path can leak it.

#include <sys/types.h>

#include <string>

namespace qb {

class FileHandle {
 public:
  FileHandle() = default;
  // Takes ownership of `fd` (-1: nothing open).
  explicit FileHandle(int fd) : fd_(fd) {}
  // Closes the descriptor if one is open; the result is lost: call close() where it matters.
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens `path` through os().open. The handle holds nothing (and errno tells why) when the open
  // fails.
  static FileHandle open(const std::string& path, int flags, mode_t mode = 0644);

  // Whether the last part of a data file's path may be a symbolic link.
  enum class Links { Follow, Refuse };
  // Opens one of the program's data files (the register, a log, a palette) with `flags`: without
  // waiting (a FIFO with no writer, a device) and without making a terminal the program's own,
  // and keeps it only when it is a regular file; the descriptor then blocks as usual. With
  // Links::Refuse a symbolic link is not followed and counts as a file that cannot be opened
  // (errno ELOOP). Anything but a regular file is refused with errno EINVAL (EISDIR for a folder
  // opened for writing). Nothing open on failure.
  static FileHandle openData(const std::string& path, int flags, mode_t mode = 0644,
                             Links links = Links::Follow);

  int fd() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  explicit operator bool() const { return isOpen(); }

  // Closes the descriptor. False when the close failed (the descriptor is gone either way, and
  // data written through it may not have reached the file); true when nothing was open.
  bool close();
  // Gives up ownership without closing; returns the descriptor (-1 when none).
  int release();

 private:
  int fd_ = -1;
};

}  // namespace qb
