#include "stock/register_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stock/stock_file.h"
#include "sys/file_handle.h"
#include "sys/os.h"
#include "sys/program_dir.h"
#include "sys/progress.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"

namespace qb {

namespace {

using std::chrono::steady_clock;

// Messages reported while the lock is held, shown once it is released.
class HeldBackReporter : public Reporter {
 public:
  void error(std::string_view text) override { texts.emplace_back(text); }
  // The texts go to `shownBy` in the end: made for it.
  bool takesCp437() const override { return shownBy == nullptr || shownBy->takesCp437(); }
  std::vector<std::string> texts;
  Reporter* shownBy = nullptr;
};

// The lock of this process: one descriptor of the lock file, held by the outermost scope.
struct ProcessLock {
  FileHandle file;
  LockMode mode = LockMode::Shared;
  int depth = 0;
  HeldBackReporter heldBack;  // its shownBy: the reporter in use before the outermost scope
};

ProcessLock& Current() {
  static ProcessLock lock;
  return lock;
}

std::function<bool()>& StopRequested() {
  static std::function<bool()> stop;
  return stop;
}

// The file open as `f` is still the one at `path` (not removed or replaced meanwhile).
bool StillThere(const FileHandle& f, const std::string& path, bool& failed) {
  struct stat open {};
  struct stat named {};
  if (os().fstat(f.fd(), &open) != 0) {
    failed = true;
    return false;
  }
  if (os().lstat(path, &named) != 0) {
    failed = errno != ENOENT;
    return false;
  }
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void Pause(steady_clock::duration d) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  nanosleep(&ts, nullptr);
}

// Why the lock file could not be opened matters: where the register cannot be opened for
// writing either, the operation goes on to fail with its own message.
LockResult NoLockFileResult() {
  const int error = errno;
  const bool registerOpens =
      FileHandle::openData(ProgramDir + std::string(StockFileName), O_RDWR).isOpen();
  errno = error;
  return registerOpens ? LockResult::NoLockFile : LockResult::Unneeded;
}

// Locks `f` with `operation` (LOCK_NB set), polling with growing pauses while another desk holds
// it, until `deadline`. Held once it is locked.
LockResult WaitForLock(const FileHandle& f, int operation, steady_clock::time_point deadline) {
  std::chrono::microseconds pause{50};
  constexpr std::chrono::microseconds LongestPause{10000};
  // A wait is long work: the user sees it once it takes a moment, and may give it up.
  std::optional<LongWork> waiting;
  while (os().flock(f.fd(), operation) != 0) {
    if (errno != EWOULDBLOCK) return LockResult::LockFailed;
    if (StopRequested() && StopRequested()()) return LockResult::Stopped;
    if (!waiting) waiting.emplace(WaitingForDeskText);
    if (!waiting->goOn()) return LockResult::Stopped;
    const auto now = steady_clock::now();
    if (now >= deadline) return LockResult::Busy;
    Pause(std::min<steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, LongestPause);
  }
  return LockResult::Held;
}

// Opens the lock file and locks it in `mode`, waiting while another desk holds it, until `wait`
// has passed. A lock file removed or replaced while this waited is opened again.
LockResult Acquire(LockMode mode, std::chrono::milliseconds wait, FileHandle& out) {
  const std::string path = LockFilePath();
  const auto deadline = steady_clock::now() + wait;
  const int operation = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  for (;;) {
    // A plain file of the folder's own, never reached through a symbolic link.
    FileHandle f = FileHandle::openData(path, O_RDWR | O_CREAT, 0666, FileHandle::Links::Refuse);
    if (!f) return NoLockFileResult();
    const LockResult locked = WaitForLock(f, operation, deadline);
    if (locked != LockResult::Held) return locked;
    bool failed = false;
    if (StillThere(f, path, failed)) {
      out = std::move(f);
      return LockResult::Held;
    }
    if (failed) return LockResult::LockFailed;
    if (steady_clock::now() >= deadline) return LockResult::Busy;
  }
}

}  // namespace

std::string LockFilePath() {
  return ProgramDir + std::string(LockFileName);
}

RegisterLock::RegisterLock(LockMode mode, std::chrono::milliseconds wait, bool report) {
  ProcessLock& lock = Current();
  if (lock.depth > 0) {
    if (mode == LockMode::Exclusive && lock.mode == LockMode::Shared) {
      result_ = LockResult::LockFailed;
    } else {
      ++lock.depth;
    }
  } else {
    result_ = Acquire(mode, wait, lock.file);
    if (result_ == LockResult::Held) {
      lock.mode = mode;
      lock.depth = 1;
      lock.heldBack.shownBy = &reporter();
      setReporter(&lock.heldBack);
    }
  }
  if (!*this && report && result_ != LockResult::Stopped) reporter().error(failureText());
}

RegisterLock::~RegisterLock() {
  release();
}

std::string RegisterLock::failureText() const {
  switch (result_) {
    case LockResult::Held:
    case LockResult::Unneeded:
    case LockResult::Stopped:
      return {};
    case LockResult::Busy:
      return std::string(RegisterBusyText);
    case LockResult::NoLockFile:
    case LockResult::LockFailed:
      break;
  }
  return "Could not lock " + MessagePath(LockFilePath());
}

void RegisterLock::release() {
  if (released_) return;
  released_ = true;
  if (result_ != LockResult::Held) return;
  ProcessLock& lock = Current();
  // Whichever scope ends last gives the lock up.
  if (--lock.depth > 0) return;
  os().flock(lock.file.fd(), LOCK_UN);
  lock.file.close();
  std::vector<std::string> texts = std::move(lock.heldBack.texts);
  lock.heldBack.texts.clear();
  Reporter* shownBy = lock.heldBack.shownBy;
  lock.heldBack.shownBy = nullptr;
  setReporter(shownBy);
  // A message box may fail (out of memory); a release must not throw.
  try {
    for (const std::string& text : texts) shownBy->error(text);
  } catch (...) {
  }
}

bool RegisterLock::shutsOutOthers() const {
  if (!held() || Current().mode != LockMode::Exclusive) return false;
  const FileHandle other =
      FileHandle::openData(LockFilePath(), O_RDWR, 0666, FileHandle::Links::Refuse);
  if (!other) return false;
  if (os().flock(other.fd(), LOCK_SH | LOCK_NB) == 0) return false;
  return errno == EWOULDBLOCK;
}

void SetLockWaitStop(std::function<bool()> stopRequested) {
  StopRequested() = std::move(stopRequested);
}

bool HoldsExclusiveLock() {
  const ProcessLock& lock = Current();
  return lock.depth > 0 && lock.mode == LockMode::Exclusive;
}

}  // namespace qb
