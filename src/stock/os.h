#pragma once
// The operating-system seam. Every file operation of the program goes through os(), so tests can
// swap in a FaultyOs that makes a chosen call fail, records the order of the calls, or runs a hook
// at each point where data reaches the disk.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qb {

struct LocalDate {
  int day = 1;    // 1..31
  int month = 1;  // 1..12
  int year = 1970;
};

// Thin wrappers of the POSIX calls of the same names: each returns what the system call returns
// (-1 with errno set on failure).
class Os {
 public:
  virtual ~Os();
  virtual int open(const std::string& path, int flags, mode_t mode = 0644) = 0;
  virtual int close(int fd) = 0;
  virtual ssize_t read(int fd, void* buf, std::size_t count) = 0;
  virtual ssize_t write(int fd, const void* buf, std::size_t count) = 0;
  virtual off_t lseek(int fd, off_t offset, int whence) = 0;
  virtual int fsync(int fd) = 0;
  virtual int ftruncate(int fd, off_t length) = 0;
  // Size in bytes of the open file (fstat), or -1 with errno.
  virtual off_t fileSize(int fd) = 0;
  virtual int unlink(const std::string& path) = 0;
  // Today's local calendar date.
  virtual LocalDate localDate() = 0;
  // A high-resolution clock reading (nanoseconds), used to seed random generators.
  virtual std::uint64_t clockNanos() = 0;
};

// The real services.
class PosixOs : public Os {
 public:
  int open(const std::string& path, int flags, mode_t mode = 0644) override;
  int close(int fd) override;
  ssize_t read(int fd, void* buf, std::size_t count) override;
  ssize_t write(int fd, const void* buf, std::size_t count) override;
  off_t lseek(int fd, off_t offset, int whence) override;
  int fsync(int fd) override;
  int ftruncate(int fd, off_t length) override;
  off_t fileSize(int fd) override;
  int unlink(const std::string& path) override;
  LocalDate localDate() override;
  std::uint64_t clockNanos() override;
};

// The services in use; the real ones unless a test installed others.
Os& os();
// Installs `replacement` (not owned); nullptr restores the real services.
void setOs(Os* replacement);

// Installs an Os for the lifetime of the object and restores the previous one afterwards.
class ScopedOs {
 public:
  explicit ScopedOs(Os& replacement);
  ~ScopedOs();
  ScopedOs(const ScopedOs&) = delete;
  ScopedOs& operator=(const ScopedOs&) = delete;

 private:
  Os* previous_;
};

// Reads exactly `count` bytes, retrying short reads and EINTR. Returns the number of bytes read
// (less than `count` only at the end of the file) or -1 with errno on failure.
ssize_t ReadFully(int fd, void* buf, std::size_t count);
// Writes all `count` bytes, retrying short writes and EINTR. False with errno on failure.
bool WriteFully(int fd, const void* buf, std::size_t count);

enum class OsCall { Open, Close, Read, Write, Lseek, Fsync, Ftruncate, FileSize, Unlink };
const char* OsCallName(OsCall call);

// A test double over another Os: makes chosen calls fail with a chosen errno, records every call
// in order, and runs a hook after each call that changes data on disk (write, fsync, ftruncate,
// unlink), where a crash test may end the process.
class FaultyOs : public Os {
 public:
  explicit FaultyOs(Os& inner);

  // Makes the `nth` call (1-based, counted from now) of kind `call` fail with `error`; nth = 0
  // makes every call of that kind fail. Several faults may be armed at once.
  void failOn(OsCall call, int nth, int error);
  // Only calls whose path contains `part` count for Open and Unlink faults (empty: all paths).
  void failOnPath(OsCall call, std::string part, int nth, int error);
  void clearFaults();
  // Runs after every successful write, fsync, ftruncate and unlink.
  void setWritePointHook(std::function<void(OsCall)> hook);
  // Every call seen, in order (also the failed ones).
  const std::vector<OsCall>& calls() const { return calls_; }
  int count(OsCall call) const;
  void clearCalls() { calls_.clear(); }
  void setDate(LocalDate date) { date_ = date, fixedDate_ = true; }
  void setClock(std::uint64_t nanos) { clock_ = nanos, fixedClock_ = true; }

  int open(const std::string& path, int flags, mode_t mode = 0644) override;
  int close(int fd) override;
  ssize_t read(int fd, void* buf, std::size_t count) override;
  ssize_t write(int fd, const void* buf, std::size_t count) override;
  off_t lseek(int fd, off_t offset, int whence) override;
  int fsync(int fd) override;
  int ftruncate(int fd, off_t length) override;
  off_t fileSize(int fd) override;
  int unlink(const std::string& path) override;
  LocalDate localDate() override;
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

  Os& inner_;
  std::vector<Fault> faults_;
  std::vector<OsCall> calls_;
  std::function<void(OsCall)> hook_;
  LocalDate date_;
  bool fixedDate_ = false;
  std::uint64_t clock_ = 0;
  bool fixedClock_ = false;
};

}  // namespace qb
