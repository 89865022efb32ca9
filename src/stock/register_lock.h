#pragma once
// The lock that lets copies of the program at several desks share one register folder. Every
// operation that reads the register holds the lock shared for its duration, every one that
// changes it holds it exclusive, and decides on what the disk holds under it. The lock is an
// advisory lock (flock) on a file of its own in the folder, QUELBX.LCK, never on the register:
// on network shares a lock on the register itself would get in the way of the program's own
// reads and writes through its other descriptors.
//
// Scopes nest within a process: the outermost scope takes the lock, inner scopes of the same or
// the shared mode use it. While the outermost scope holds the lock, messages given to reporter()
// are held back and shown once the lock is released, so no desk waits on another's message box.
//
//   ExclusiveLock lock;        // waits up to LockWait, reports through reporter() on failure
//   if (!lock) return;         // nothing was touched
//   ... read, decide, write ...

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace qb {

inline constexpr std::string_view LockFileName = "QUELBX.LCK";
// How long an operation waits for another desk before it gives up.
inline constexpr std::chrono::milliseconds LockWait{5000};

// Shown when another desk held the lock for the whole wait.
inline constexpr std::string_view RegisterBusyText =
    "The register is in use at another desk. Try again.";
// What a wait for another desk says while it lasts (on screen once it takes a moment, with a way
// to give it up).
inline constexpr std::string_view WaitingForDeskText =
    "Waiting for another desk to finish with the register...";
// Shown at start-up when a second descriptor of the lock file is not shut out by the first's
// lock (a file system whose locks do nothing) or the file system refuses locks altogether.
inline constexpr std::string_view LocksDoNotWorkText =
    "File locks do not work in this folder, so the register cannot be shared safely.";

enum class LockMode { Shared, Exclusive };

enum class LockResult {
  Held,  // the scope holds the lock (or uses its outer scope's)
  // Neither the lock file nor the register can be opened for writing here (a read-only disk, a
  // folder that is gone): nothing can be read or changed through this folder, so the scope lets
  // the operation go on, to fail with its own message.
  Unneeded,
  Busy,        // another desk held it for the whole wait: RegisterBusyText
  Stopped,     // the wait was given up (the user, or the program is ending): no message
  NoLockFile,  // the lock file could be neither opened nor created: "Could not lock " + path
  LockFailed,  // the system refused the lock call itself: "Could not lock " + path
};

// ProgramDir + LockFileName.
std::string LockFilePath();

class RegisterLock {
 public:
  // Takes the lock of ProgramDir's register in `mode`, waiting up to `wait` while another desk
  // holds it; the wait is long work (progress(): WaitingForDeskText), which the user may give up
  // (LockResult::Stopped). On failure the scope holds nothing and, when `report` is true, the
  // failure has been reported (failureText()). An exclusive scope inside a shared one of this
  // process fails with LockFailed: the caller would change what it read under a lock it gives up.
  explicit RegisterLock(LockMode mode, std::chrono::milliseconds wait = LockWait,
                        bool report = true);
  // release().
  ~RegisterLock();
  RegisterLock(const RegisterLock&) = delete;
  RegisterLock& operator=(const RegisterLock&) = delete;

  bool held() const { return result_ == LockResult::Held && !released_; }
  // The operation may go on: the lock is held, or not needed (LockResult::Unneeded).
  explicit operator bool() const {
    return held() || (result_ == LockResult::Unneeded && !released_);
  }
  LockResult result() const { return result_; }
  // The message of a failed result ("" when held).
  std::string failureText() const;

  // Ends the scope early. The last scope of the process to end gives up the lock, then shows
  // the messages held back while it was held. Later calls do nothing.
  void release();

  // The start-up check, with this scope holding the lock exclusive: opens the lock file once
  // more and asks for a shared lock through that second descriptor without waiting. True when
  // it is refused as it must be; false when it is granted (the folder's locks do nothing) or
  // the second open fails.
  bool shutsOutOthers() const;

 private:
  LockResult result_ = LockResult::Held;
  bool released_ = false;
};

class SharedLock : public RegisterLock {
 public:
  explicit SharedLock(std::chrono::milliseconds wait = LockWait, bool report = true)
      : RegisterLock(LockMode::Shared, wait, report) {}
};

class ExclusiveLock : public RegisterLock {
 public:
  explicit ExclusiveLock(std::chrono::milliseconds wait = LockWait, bool report = true)
      : RegisterLock(LockMode::Exclusive, wait, report) {}
};

// Installs the question a lock's wait asks between its polls: once `stopRequested` says yes (the
// program was told to end), the wait ends at once with LockResult::Stopped. Empty: never.
void SetLockWaitStop(std::function<bool()> stopRequested);

// True while this process holds the lock exclusive.
bool HoldsExclusiveLock();

}  // namespace qb
