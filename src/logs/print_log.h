#pragma once
// Copies an item's log to the system's print spooler.

#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <string_view>

#include "sys/file_handle.h"

namespace qb {

// One print job at a time: start(), any number of write()s, then finish().
class Spooler {
 public:
  virtual ~Spooler() = default;
  // Starts a print job. False when the spooler cannot be started.
  virtual bool start() = 0;
  // Hands `bytes` to the job at once. False when the write fails.
  virtual bool write(std::string_view bytes) = 0;
  // Ends the job (closes its input, waits for it). False when the job failed. Called once after
  // every successful start(), also after a failed write.
  virtual bool finish() = 0;
};

// Starts `lp` found on the PATH (posix_spawnp, no shell, no arguments) with its standard input
// on a pipe and its output on /dev/null. SIGPIPE is ignored while a job runs, so a write to an
// `lp` that has ended fails with EPIPE; a non-zero exit status fails the job.
class LpSpooler : public Spooler {
 public:
  LpSpooler() = default;
  ~LpSpooler() override;
  LpSpooler(const LpSpooler&) = delete;
  LpSpooler& operator=(const LpSpooler&) = delete;
  bool start() override;
  bool write(std::string_view bytes) override;
  bool finish() override;

 private:
  // finish() without the virtual call, for the destructor too.
  bool endJob();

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
// log ProgramDir + LogName for reading ("Could not open " + path on failure, or when LogName is
// not a log name; the spooler is not started), then sends each line followed by CR LF and a
// closing form feed (12) to the spooler. A failed start, write, line read or job gives
// "Could not print " + path; no form feed follows a failure. The log is always closed.
void PrintLog(std::uint16_t n);
// PrintLog's steps after the read, for the item that WorkRecord holds.
void PrintLogOfWorkRecord();

}  // namespace qb
