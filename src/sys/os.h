#pragma once
// The operating-system seam. Every file operation of the program goes through os(), so tests can
// swap in a fault-injecting version that makes a chosen call fail, records the order of the
// calls, or runs a hook at each point where data reaches the disk. The print spooler's process and
// its pipe go through it too.

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sys/local_date.h"
#include "sys/local_time.h"
#include "sys/process_seam.h"

namespace qb {

// Thin wrappers of the POSIX calls of the same names: each returns what the system call returns
// (-1 with errno set on failure).
class Os {
 public:
  virtual ~Os() = default;
  // open(2) with O_CLOEXEC always added, so that no descriptor of the program reaches one it
  // starts (the print spooler); tried again while a signal interrupts it (EINTR).
  virtual int open(const std::string& path, int flags, mode_t mode = 0644) = 0;
  virtual int close(int fd) = 0;
  virtual ssize_t read(int fd, void* buf, std::size_t count) = 0;
  // pread(2): reads at `offset` without moving the file position.
  virtual ssize_t pread(int fd, void* buf, std::size_t count, off_t offset) = 0;
  virtual ssize_t write(int fd, const void* buf, std::size_t count) = 0;
  virtual off_t lseek(int fd, off_t offset, int whence) = 0;
  virtual int fsync(int fd) = 0;
  // syncfs(2): writes everything of the file system that holds `fd` to the disk at once, and
  // reports a write of any file there that failed since (the many new files of an import, synced
  // in one call instead of one each).
  virtual int syncfs(int fd) = 0;
  virtual int ftruncate(int fd, off_t length) = 0;
  // fallocate(2): with FALLOC_FL_KEEP_SIZE, sets aside room on the disk for bytes still to be
  // written at `offset`, leaving the file's size and bytes as they are.
  virtual int fallocate(int fd, int mode, off_t offset, off_t length) = 0;
  // Size in bytes of the open file (fstat), or -1 with errno.
  virtual off_t fileSize(int fd) = 0;
  virtual int fstat(int fd, struct stat* st) = 0;
  // fcntl(2) with an int argument (F_GETFL, F_SETFL, ...).
  virtual int fcntl(int fd, int cmd, int arg) = 0;
  virtual int unlink(const std::string& path) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int mkdir(const std::string& path, mode_t mode) = 0;
  // flock(2) on an open descriptor: LOCK_SH, LOCK_EX, LOCK_UN, with LOCK_NB; tried again while a
  // signal interrupts it (EINTR).
  virtual int flock(int fd, int operation) = 0;
  // lstat(2) of a path (a symbolic link is not followed).
  virtual int lstat(const std::string& path, struct stat* st) = 0;
  // pipe2(2) with O_CLOEXEC: fds[0] the read end, fds[1] the write end.
  virtual int pipe(int fds[2]) = 0;
  // Starts `program`, found on the PATH (posix_spawnp, no shell, no arguments), with its standard
  // input on `stdinFd`, its standard output and error on /dev/null and SIGPIPE at its default.
  // Returns 0 with `pid` set, or an error number (ENOENT: no such program on the PATH), as
  // posix_spawnp does.
  virtual int spawn(const std::string& program, int stdinFd, pid_t& pid) = 0;
  virtual pid_t waitpid(pid_t pid, int* status, int options) = 0;
  virtual int kill(pid_t pid, int sig) = 0;
  virtual int poll(struct pollfd* fds, nfds_t count, int timeoutMs) = 0;
  virtual int sigaction(int sig, const struct sigaction* action, struct sigaction* old) = 0;
  // Today's local calendar date.
  virtual LocalDate localDate() = 0;
  // The local date and time now, with the offset of the local time zone then.
  virtual LocalTime localTime() = 0;
  // The login name of the user running the program (the user database's name for the real user
  // id, else $LOGNAME or $USER, else the number) and the host name (uname); never empty.
  virtual Desk desk() = 0;
  // A high-resolution clock reading (nanoseconds), used to seed random generators.
  virtual std::uint64_t clockNanos() = 0;
};

// The services in use; the real ones (PosixOs) unless a test installed others.
Os& os();
// Installs `replacement` (not owned); nullptr restores the real services.
void setOs(Os* replacement);

// Installs an Os for the lifetime of the object and restores the previous one afterwards.
class ScopedOs {
 public:
  explicit ScopedOs(Os& replacement);

 private:
  ProcessSeam<Os>::Scope scope_;
};

}  // namespace qb
