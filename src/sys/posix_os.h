/*
 * Declares the Os that talks to the system itself, which os() returns while nothing else is
 * installed. It has no data members, so one object can serve the whole process, and what persists
 * between calls lives in the kernel's descriptors and processes.
 */
#pragma once
// The real operating-system services behind the os() seam.

#include "sys/os.h"

namespace qb {

class PosixOs : public Os {
 public:
  // Default arguments follow the static type of the object: a call through Os& takes the mode from
  // Os, so the two defaults must stay equal.
  int open(const std::string& path, int flags, mode_t mode = 0644) override;
  int close(int fd) override;
  ssize_t read(int fd, void* buf, std::size_t count) override;
  ssize_t pread(int fd, void* buf, std::size_t count, off_t offset) override;
  ssize_t write(int fd, const void* buf, std::size_t count) override;
  off_t lseek(int fd, off_t offset, int whence) override;
  int fsync(int fd) override;
  int syncfs(int fd) override;
  int ftruncate(int fd, off_t length) override;
  int fallocate(int fd, int mode, off_t offset, off_t length) override;
  off_t fileSize(int fd) override;
  int fstat(int fd, struct stat* st) override;
  int fcntl(int fd, int cmd, int arg) override;
  int unlink(const std::string& path) override;
  int rename(const std::string& from, const std::string& to) override;
  int mkdir(const std::string& path, mode_t mode) override;
  int flock(int fd, int operation) override;
  int lstat(const std::string& path, struct stat* st) override;
  int pipe(int fds[2]) override;
  int spawn(const std::string& program, int stdinFd, pid_t& pid) override;
  pid_t waitpid(pid_t pid, int* status, int options) override;
  int kill(pid_t pid, int sig) override;
  int poll(struct pollfd* fds, nfds_t count, int timeoutMs) override;
  int sigaction(int sig, const struct sigaction* action, struct sigaction* old) override;
  LocalDate localDate() override;
  LocalTime localTime() override;
  Desk desk() override;
  std::uint64_t clockNanos() override;
};

}  // namespace qb
