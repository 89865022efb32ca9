#pragma once
// A test double of the OS seam: fails chosen calls, records the calls in order and runs a hook
// at every point where data reaches the disk.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sys/os.h"

namespace qb {

enum class OsCall {
  Open,
  Close,
  Read,
  Pread,
  Write,
  Lseek,
  Fsync,
  Syncfs,
  Ftruncate,
  Fallocate,
  FileSize,
  Fstat,
  Fcntl,
  Unlink,
  Rename,
  Mkdir,
  Flock,
  Lstat,
  Pipe,
  Spawn,
  Waitpid,
  Kill,
  Poll,
  Sigaction,
};
const char* OsCallName(OsCall call);

// A test double over another Os: makes chosen calls fail with a chosen errno, records every call
// in order, and runs a hook after each call that changes data on disk (write, fsync, ftruncate,
// syncfs, unlink, rename, mkdir), where a crash test may end the process.
class FaultyOs : public Os {
 public:
  explicit FaultyOs(Os& inner);

  // Makes the `nth` call (1-based, counted from now) of kind `call` fail with `error`; nth = 0
  // makes every call of that kind fail. Several faults may be armed at once.
  void failOn(OsCall call, int nth, int error);
  // Only calls whose path contains `part` count for Open, Unlink, Rename, Mkdir and Lstat faults,
  // and for Write, Fsync and Ftruncate on a descriptor opened by such a path (empty: all paths;
  // for Rename the path is the target).
  void failOnPath(OsCall call, std::string part, int nth, int error);
  void clearFaults();
  // Runs after every successful write, fsync, syncfs, ftruncate, unlink, rename and mkdir.
  void setWritePointHook(std::function<void(OsCall)> hook);
  // Every call seen, in order (also the failed ones).
  const std::vector<OsCall>& calls() const { return calls_; }
  int count(OsCall call) const;
  // The paths of the descriptors synced so far (fsync), in order; a folder's path as it was
  // opened.
  const std::vector<std::string>& synced() const { return synced_; }
  // The paths of the descriptors written to so far (write), one per call, in order.
  const std::vector<std::string>& written() const { return written_; }
  // The bytes that read and pread have handed over so far.
  std::uint64_t bytesRead() const { return bytesRead_; }
  void clearCalls() {
    calls_.clear();
    synced_.clear();
    written_.clear();
    bytesRead_ = 0;
  }
  void setDate(LocalDate date) { date_ = date, fixedDate_ = true; }
  void setTime(LocalTime time) { time_ = time, fixedTime_ = true; }
  void setDesk(Desk desk) { desk_ = std::move(desk), fixedDesk_ = true; }
  void setClock(std::uint64_t nanos) { clock_ = nanos, fixedClock_ = true; }
  // A file system whose locks do not work: every flock succeeds without locking anything.
  void setLocksIgnored(bool ignored) { locksIgnored_ = ignored; }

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

 private:
  static constexpr int Always = -1;
  static constexpr int Spent = -2;
  struct Fault {
    OsCall call;
    std::string pathPart;
    int remaining;  // calls still to pass before the failing one, or Always, or Spent
    int error;
  };
  // True when the call must fail; errno is then set.
  bool shouldFail(OsCall call, const std::string& path = {});
  void writePoint(OsCall call);
  // The path `fd` was opened by; "" when it was not opened here.
  std::string pathOf(int fd) const;

  Os& inner_;
  std::vector<Fault> faults_;
  std::vector<OsCall> calls_;
  std::function<void(OsCall)> hook_;
  std::map<int, std::string> paths_;  // open descriptors and the paths they were opened by
  std::vector<std::string> synced_;
  std::vector<std::string> written_;
  std::uint64_t bytesRead_ = 0;
  LocalDate date_;
  bool fixedDate_ = false;
  LocalTime time_;
  bool fixedTime_ = false;
  Desk desk_;
  bool fixedDesk_ = false;
  std::uint64_t clock_ = 0;
  bool fixedClock_ = false;
  bool locksIgnored_ = false;
};

}  // namespace qb
