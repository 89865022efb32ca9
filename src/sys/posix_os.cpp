/*
 * Carries out the Os services with direct system calls, most of them passing the result and errno
 * straight back to the caller. Only open and flock retry after a signal; short reads and writes
 * are left to callers such as ReadFully and WriteFully. The rest build something of their own: a
 * child process, a local date or time, or the names of the desk.
 */
#include "sys/posix_os.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace qb {

int PosixOs::open(const std::string& path, int flags, mode_t mode) {
  int fd = 0;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Not retried on EINTR: Linux has released the descriptor by then, and a second close could hit a
// new file given the same number.
int PosixOs::close(int fd) {
  return ::close(fd);
}

ssize_t PosixOs::read(int fd, void* buf, std::size_t count) {
  return ::read(fd, buf, count);
}

ssize_t PosixOs::pread(int fd, void* buf, std::size_t count, off_t offset) {
  return ::pread(fd, buf, count, offset);
}

ssize_t PosixOs::write(int fd, const void* buf, std::size_t count) {
  return ::write(fd, buf, count);
}

off_t PosixOs::lseek(int fd, off_t offset, int whence) {
  return ::lseek(fd, offset, whence);
}

int PosixOs::fsync(int fd) {
  return ::fsync(fd);
}

int PosixOs::syncfs(int fd) {
  return ::syncfs(fd);
}

int PosixOs::ftruncate(int fd, off_t length) {
  return ::ftruncate(fd, length);
}

int PosixOs::fallocate(int fd, int mode, off_t offset, off_t length) {
  return ::fallocate(fd, mode, offset, length);
}

off_t PosixOs::fileSize(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

int PosixOs::fstat(int fd, struct stat* st) {
  return ::fstat(fd, st);
}

int PosixOs::fcntl(int fd, int cmd, int arg) {
  return ::fcntl(fd, cmd, arg);
}

int PosixOs::unlink(const std::string& path) {
  return ::unlink(path.c_str());
}

int PosixOs::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

int PosixOs::mkdir(const std::string& path, mode_t mode) {
  return ::mkdir(path.c_str(), mode);
}

// Only EINTR loops. With LOCK_NB a lock held elsewhere fails with EWOULDBLOCK, which returns at
// once.
int PosixOs::flock(int fd, int operation) {
  int r = 0;
  do {
    r = ::flock(fd, operation);
  } while (r != 0 && errno == EINTR);
  return r;
}

int PosixOs::lstat(const std::string& path, struct stat* st) {
  return ::lstat(path.c_str(), st);
}

// pipe2 sets the flag as it creates both ends, leaving no moment in which a spawned program could
// inherit them.
int PosixOs::pipe(int fds[2]) {
  return ::pipe2(fds, O_CLOEXEC);
}

int PosixOs::spawn(const std::string& program, int stdinFd, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicate on standard input does not carry close-on-exec, so it survives into the new
  // program while the original descriptor closes there.
  posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
  // The program's own messages must not reach the full-screen terminal.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // An ignored signal stays ignored across exec, so SIGPIPE is reset explicitly for the child.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  // argv takes writable char pointers, hence a copy of the name that lives until the spawn
  // returns.
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  // The error comes back as the return value, not in errno, so the cleanup below cannot disturb
  // it.
  const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

pid_t PosixOs::waitpid(pid_t pid, int* status, int options) {
  return ::waitpid(pid, status, options);
}

int PosixOs::kill(pid_t pid, int sig) {
  return ::kill(pid, sig);
}

int PosixOs::poll(struct pollfd* fds, nfds_t count, int timeoutMs) {
  return ::poll(fds, count, timeoutMs);
}

int PosixOs::sigaction(int sig, const struct sigaction* action, struct sigaction* old) {
  return ::sigaction(sig, action, old);
}

LocalDate PosixOs::localDate() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm_mon counts from 0 and tm_year from 1900: 0 and 125 give month 1 of 2025.
  return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

LocalTime PosixOs::localTime() {
  // One clock reading serves every field, so the date and the hour cannot fall on different sides
  // of midnight.
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm_gmtoff is in seconds east of UTC: 3600 becomes 60, and -12600 becomes -210.
  return {{tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900},
          tm.tm_hour,
          tm.tm_min,
          tm.tm_sec,
          static_cast<int>(tm.tm_gmtoff / 60)};
}

namespace {

std::string LoginName() {
  const uid_t uid = ::getuid();
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no size to suggest; 16384 bytes are used then.
  std::vector<char> buf(static_cast<std::size_t>(size > 0 ? size : 16384));
  struct passwd pw {};
  struct passwd* found = nullptr;
  // A user id without an entry returns 0 with `found` null, so both are checked. The name points
  // into `buf` and is copied into the returned string before `buf` goes.
  if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0')
    return found->pw_name;
  for (const char* name : {"LOGNAME", "USER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return std::to_string(uid);
}

std::string HostName() {
  struct utsname u {};
  if (::uname(&u) == 0 && u.nodename[0] != '\0') return u.nodename;
  return "localhost";
}

}  // namespace

Desk PosixOs::desk() {
  return {LoginName(), HostName()};
}

// The epoch of this clock is unspecified, so the number serves as a seed and not as a date.
std::uint64_t PosixOs::clockNanos() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::high_resolution_clock::now().time_since_epoch())
          .count());
}

}  // namespace qb
