#pragma once
// Copies an item's log to the system's print spooler.

#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <string_view>

#include "sys/file_handle.h"
#include "sys/progress.h"

namespace qb {

// One print job at a time: start(), any number of write()s, then finish(). A job waits for the
// spooler only as long as `work` goes on (LongWork::goOn), so the user can give it up.
class Spooler {
 public:
  virtual ~Spooler() = default;
  // Starts a print job. False when the spooler cannot be started, with errno ENOENT when there
  // is none to start.
  virtual bool start() = 0;
  // Hands `bytes` to the job at once. False when the write fails or `work` stopped meanwhile.
  virtual bool write(std::string_view bytes, LongWork& work) = 0;
  // Ends the job: when `work` has stopped, without printing anything; otherwise closes its input
  // and waits for it to end, saying so, as long as `work` goes on (giving up ends it unprinted).
  // False when the job failed or was given up. Called once after every successful start(), also
  // after a failed write.
  virtual bool finish(LongWork& work) = 0;
};

// Starts `lp` found on the PATH (posix_spawnp, no shell, no arguments) with its standard input
// on a pipe and its output on /dev/null. SIGPIPE is ignored while a job runs, so a write to an
// `lp` that has ended fails with EPIPE; a non-zero exit status fails the job. A job given up is
// ended with SIGTERM (SIGKILL when it does not go) before it has had the end of its input, so lp
// never hands the spooler a part of the log.
class LpSpooler : public Spooler {
 public:
  LpSpooler() = default;
  ~LpSpooler() override;
  LpSpooler(const LpSpooler&) = delete;
  LpSpooler& operator=(const LpSpooler&) = delete;
  bool start() override;
  bool write(std::string_view bytes, LongWork& work) override;
  bool finish(LongWork& work) override;

 private:
  // Waits for lp to end as long as `goOn` says so; its exit status, or -1 when given up (lp is
  // then ended).
  template <typename GoOn>
  int waitForLp(GoOn goOn);
  // Ends lp without a job and reaps it.
  void killLp();
  void restoreSigpipe();

  pid_t pid_ = -1;
  FileHandle pipe_;  // the write end of lp's standard input
  bool sigpipeSaved_ = false;
  struct sigaction oldSigpipe_ {};
};

// The spooler in use: an LpSpooler unless a test installed another.
Spooler& spooler();
// Installs `replacement` (not owned); nullptr restores the LpSpooler.
void setSpooler(Spooler* replacement);

// Reads record n (reporting "Error reading database file" and stopping on failure), opens the
// log ProgramDir + LogName for reading, as a regular file and not through a symbolic link
// ("Could not open " + path on failure, or when LogName is not a log name; the spooler is not
// started), then sends each line followed by CR LF and a closing form feed (12) to the spooler,
// showing its progress (LongWork). No spooler on the PATH gives "No print spooler (lp) was
// found. Could not print " + path; a failed start, write, line read or job gives "Could not
// print " + path; no form feed follows a failure. The messages show the path as the screen
// does (ShownPath). Given up by the user or stopped because the program must end, the job ends
// unprinted and nothing is reported. The log is always closed.
void PrintLog(std::uint16_t n);
// PrintLog's steps after the read, for the item that WorkRecord holds.
void PrintLogOfWorkRecord();

}  // namespace qb
