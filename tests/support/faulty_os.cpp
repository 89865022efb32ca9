/*
 * Sits between the code under test and another Os. A call named in OsCall is logged by shouldFail
 * and then either fails with an armed error or goes on to the inner Os. When a call that changes
 * the disk succeeds, the hook runs last, after any path has been noted, so a hook that looks at
 * written() or synced() sees that call too. open ties a descriptor to its path and close forgets
 * it, which lets faults and records on descriptors work by path. Date, time, desk and clock bypass
 * all this: they give a fixed value if one was set.
 */
#include "support/faulty_os.h"

#include <cerrno>
#include <utility>

namespace qb {

// The switch has no default, so a compiler can warn when a new OsCall is not named here; the "?"
// is for values outside the enumeration.
const char* OsCallName(OsCall call) {
  switch (call) {
    case OsCall::Open:
      return "open";
    case OsCall::Close:
      return "close";
    case OsCall::Read:
      return "read";
    case OsCall::Pread:
      return "pread";
    case OsCall::Write:
      return "write";
    case OsCall::Lseek:
      return "lseek";
    case OsCall::Fsync:
      return "fsync";
    case OsCall::Syncfs:
      return "syncfs";
    case OsCall::Ftruncate:
      return "ftruncate";
    case OsCall::Fallocate:
      return "fallocate";
    case OsCall::FileSize:
      return "fileSize";
    case OsCall::Fstat:
      return "fstat";
    case OsCall::Fcntl:
      return "fcntl";
    case OsCall::Unlink:
      return "unlink";
    case OsCall::Rename:
      return "rename";
    case OsCall::Mkdir:
      return "mkdir";
    case OsCall::Flock:
      return "flock";
    case OsCall::Lstat:
      return "lstat";
    case OsCall::Pipe:
      return "pipe";
    case OsCall::Spawn:
      return "spawn";
    case OsCall::Waitpid:
      return "waitpid";
    case OsCall::Kill:
      return "kill";
    case OsCall::Poll:
      return "poll";
    case OsCall::Sigaction:
      return "sigaction";
  }
  return "?";
}

// The inner Os is held by reference and must outlive this object.
FaultyOs::FaultyOs(Os& inner) : inner_(inner) {}

void FaultyOs::failOn(OsCall call, int nth, int error) {
  failOnPath(call, {}, nth, error);
}

void FaultyOs::failOnPath(OsCall call, std::string part, int nth, int error) {
  // The count is stored as calls still to let through: nth 3 becomes 2, and nth 1 becomes 0, which
  // fails the next matching call. Zero and below are mapped to Always explicitly; plain
  // subtraction would turn -1 into -2, which is Spent.
  faults_.push_back({call, std::move(part), nth <= 0 ? Always : nth - 1, error});
}

void FaultyOs::clearFaults() {
  faults_.clear();
}

void FaultyOs::setWritePointHook(std::function<void(OsCall)> hook) {
  hook_ = std::move(hook);
}

int FaultyOs::count(OsCall call) const {
  int n = 0;
  // The comparison adds 1 or 0. Calls that were made to fail are counted too, back to the last
  // clearCalls.
  for (OsCall c : calls_) n += c == call;
  return n;
}

// Decides the fate of one call. With remaining at 2, two matching calls pass and take it to 1 and
// 0, the third fails and leaves the fault Spent, and later calls pass again.
bool FaultyOs::shouldFail(OsCall call, const std::string& path) {
  // Logged before any fault is looked at, so failed calls appear in calls() as well.
  calls_.push_back(call);
  for (Fault& f : faults_) {
    if (f.call != call) continue;
    // Calls that hand over no path arrive with an empty one, so a fault with a path part does not
    // match them and is not counted down.
    if (!f.pathPart.empty() && path.find(f.pathPart) == std::string::npos) continue;
    // Has to come before the countdown below, which would otherwise go on lowering a used-up
    // fault.
    if (f.remaining == Spent) continue;
    if (f.remaining == Always || f.remaining == 0) {
      if (f.remaining == 0) f.remaining = Spent;
      errno = f.error;
      return true;
    }
    --f.remaining;
  }
  return false;
}

std::string FaultyOs::pathOf(int fd) const {
  const auto it = paths_.find(fd);
  // Descriptors not opened through open(), such as those from pipe, have no entry and give an
  // empty path.
  return it == paths_.end() ? std::string() : it->second;
}

void FaultyOs::writePoint(OsCall call) {
  // Calling an empty std::function throws, so the hook is optional only through this check.
  if (hook_) hook_(call);
}

int FaultyOs::open(const std::string& path, int flags, mode_t mode) {
  if (shouldFail(OsCall::Open, path)) return -1;
  const int fd = inner_.open(path, flags, mode);
  // Descriptor numbers are reused by the system, so the assignment replaces any path kept under
  // this number.
  if (fd >= 0) paths_[fd] = path;
  return fd;
}

int FaultyOs::close(int fd) {
  // Forgotten before the fault check, since the descriptor is closed on both paths below.
  paths_.erase(fd);
  if (shouldFail(OsCall::Close)) {
    inner_.close(fd);  // the descriptor is gone either way, as with a real failing close
    return -1;
  }
  return inner_.close(fd);
}

ssize_t FaultyOs::read(int fd, void* buf, std::size_t count) {
  if (shouldFail(OsCall::Read)) return -1;
  const ssize_t r = inner_.read(fd, buf, count);
  // Counts what was really delivered, not what was asked for. The test also keeps -1 out, which
  // the cast would turn into a huge number.
  if (r > 0) bytesRead_ += static_cast<std::uint64_t>(r);
  return r;
}

ssize_t FaultyOs::pread(int fd, void* buf, std::size_t count, off_t offset) {
  if (shouldFail(OsCall::Pread)) return -1;
  const ssize_t r = inner_.pread(fd, buf, count, offset);
  if (r > 0) bytesRead_ += static_cast<std::uint64_t>(r);
  return r;
}

ssize_t FaultyOs::write(int fd, const void* buf, std::size_t count) {
  if (shouldFail(OsCall::Write, pathOf(fd))) return -1;
  const ssize_t r = inner_.write(fd, buf, count);
  // A short write is recorded like a full one, as one entry per call; a failed write gets no entry
  // and no hook.
  if (r >= 0) {
    const auto it = paths_.find(fd);
    written_.push_back(it != paths_.end() ? it->second : std::string());
    writePoint(OsCall::Write);
  }
  return r;
}

off_t FaultyOs::lseek(int fd, off_t offset, int whence) {
  if (shouldFail(OsCall::Lseek)) return -1;
  return inner_.lseek(fd, offset, whence);
}

int FaultyOs::fsync(int fd) {
  if (shouldFail(OsCall::Fsync, pathOf(fd))) return -1;
  const int r = inner_.fsync(fd);
  // Only a sync that succeeded is recorded, so synced() can serve as proof that a file was flushed
  // before a later step.
  if (r == 0) {
    const auto it = paths_.find(fd);
    synced_.push_back(it != paths_.end() ? it->second : std::string());
    writePoint(OsCall::Fsync);
  }
  return r;
}

int FaultyOs::syncfs(int fd) {
  if (shouldFail(OsCall::Syncfs)) return -1;
  const int r = inner_.syncfs(fd);
  if (r == 0) writePoint(OsCall::Syncfs);
  return r;
}

int FaultyOs::ftruncate(int fd, off_t length) {
  if (shouldFail(OsCall::Ftruncate, pathOf(fd))) return -1;
  const int r = inner_.ftruncate(fd, length);
  if (r == 0) writePoint(OsCall::Ftruncate);
  return r;
}

int FaultyOs::fallocate(int fd, int mode, off_t offset, off_t length) {
  if (shouldFail(OsCall::Fallocate)) return -1;
  return inner_.fallocate(fd, mode, offset, length);
}

off_t FaultyOs::fileSize(int fd) {
  if (shouldFail(OsCall::FileSize)) return -1;
  return inner_.fileSize(fd);
}

int FaultyOs::fstat(int fd, struct stat* st) {
  if (shouldFail(OsCall::Fstat)) return -1;
  return inner_.fstat(fd, st);
}

int FaultyOs::fcntl(int fd, int cmd, int arg) {
  if (shouldFail(OsCall::Fcntl)) return -1;
  return inner_.fcntl(fd, cmd, arg);
}

int FaultyOs::unlink(const std::string& path) {
  if (shouldFail(OsCall::Unlink, path)) return -1;
  const int r = inner_.unlink(path);
  if (r == 0) writePoint(OsCall::Unlink);
  return r;
}

int FaultyOs::rename(const std::string& from, const std::string& to) {
  // The paths kept for open descriptors are not changed by a rename: a file written under a
  // temporary name keeps that name in written() and synced().
  if (shouldFail(OsCall::Rename, to)) return -1;
  const int r = inner_.rename(from, to);
  if (r == 0) writePoint(OsCall::Rename);
  return r;
}

int FaultyOs::mkdir(const std::string& path, mode_t mode) {
  if (shouldFail(OsCall::Mkdir, path)) return -1;
  const int r = inner_.mkdir(path, mode);
  if (r == 0) writePoint(OsCall::Mkdir);
  return r;
}

int FaultyOs::flock(int fd, int operation) {
  if (shouldFail(OsCall::Flock)) return -1;
  // Checked after the faults, so an armed Flock fault still fails while locks are ignored.
  if (locksIgnored_) return 0;
  return inner_.flock(fd, operation);
}

int FaultyOs::lstat(const std::string& path, struct stat* st) {
  if (shouldFail(OsCall::Lstat, path)) return -1;
  return inner_.lstat(path, st);
}

int FaultyOs::pipe(int fds[2]) {
  if (shouldFail(OsCall::Pipe)) return -1;
  return inner_.pipe(fds);
}

int FaultyOs::spawn(const std::string& program, int stdinFd, pid_t& pid) {
  // Unlike the other calls, spawn returns the error number itself; shouldFail has just put it in
  // errno. The pid is left unset.
  if (shouldFail(OsCall::Spawn)) return errno;
  return inner_.spawn(program, stdinFd, pid);
}

pid_t FaultyOs::waitpid(pid_t pid, int* status, int options) {
  if (shouldFail(OsCall::Waitpid)) return -1;
  return inner_.waitpid(pid, status, options);
}

int FaultyOs::kill(pid_t pid, int sig) {
  if (shouldFail(OsCall::Kill)) return -1;
  return inner_.kill(pid, sig);
}

int FaultyOs::poll(struct pollfd* fds, nfds_t count, int timeoutMs) {
  if (shouldFail(OsCall::Poll)) return -1;
  return inner_.poll(fds, count, timeoutMs);
}

int FaultyOs::sigaction(int sig, const struct sigaction* action, struct sigaction* old) {
  if (shouldFail(OsCall::Sigaction)) return -1;
  return inner_.sigaction(sig, action, old);
}

LocalDate FaultyOs::localDate() {
  // The flag is needed because a default date could not be told from one that was set.
  return fixedDate_ ? date_ : inner_.localDate();
}

LocalTime FaultyOs::localTime() {
  return fixedTime_ ? time_ : inner_.localTime();
}

Desk FaultyOs::desk() {
  return fixedDesk_ ? desk_ : inner_.desk();
}

std::uint64_t FaultyOs::clockNanos() {
  return fixedClock_ ? clock_ : inner_.clockNanos();
}

}  // namespace qb
