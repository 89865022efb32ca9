#include "logs/print_log.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <utility>

#include "logs/text_line_reader.h"
#include "stock/log_name.h"
#include "stock/stock_file.h"
#include "sys/os.h"
#include "sys/process_seam.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"

namespace qb {

namespace {
// How long one wait for lp lasts before the work is asked whether to go on.
constexpr int kWaitStepMs = 20;
}  // namespace

// --- LpSpooler ---

LpSpooler::~LpSpooler() {
  if (pid_ > 0) killLp();
  pipe_.close();
  restoreSigpipe();
}

bool LpSpooler::start() {
  int fds[2];
  if (os().pipe(fds) != 0) return false;
  const FileHandle readEnd(fds[0]);
  FileHandle writeEnd(fds[1]);

  // While the job runs, a write to an lp that has gone fails with EPIPE instead of a signal.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigpipeSaved_ = os().sigaction(SIGPIPE, &ignore, &oldSigpipe_) == 0;

  // lp's own messages ("request id is ...") go to /dev/null, not to the full-screen terminal.
  pid_t pid = -1;
  const int rc = os().spawn("lp", readEnd.fd(), pid);
  if (rc != 0) {
    restoreSigpipe();
    errno = rc;  // ENOENT: no lp on the PATH
    return false;
  }
  pid_ = pid;
  pipe_ = std::move(writeEnd);
  // The pipe does not block: a job that does not take its input is waited for in steps, while
  // the user may give it up.
  const int flags = os().fcntl(pipe_.fd(), F_GETFL, 0);
  if (flags >= 0) os().fcntl(pipe_.fd(), F_SETFL, flags | O_NONBLOCK);
  return true;
}

bool LpSpooler::write(std::string_view bytes, LongWork& work) {
  if (!pipe_) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = os().write(pipe_.fd(), bytes.data() + done, bytes.size() - done);
    if (put >= 0) {
      done += static_cast<std::size_t>(put);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return false;
    struct pollfd p = {pipe_.fd(), POLLOUT, 0};
    os().poll(&p, 1, kWaitStepMs);
    if (!work.goOn()) return false;
  }
  return true;
}

bool LpSpooler::finish(LongWork& work) {
  if (pid_ <= 0) {
    pipe_.close();
    restoreSigpipe();
    return false;
  }
  // Given up: lp goes before it has seen the end of its input, so it prints nothing.
  if (work.stopped()) {
    killLp();
    pipe_.close();
    restoreSigpipe();
    return false;
  }
  bool ok = pipe_.close();
  work.say("Waiting for the print spooler (lp) to take the log...");
  const int status = waitForLp([&work] { return work.goOn(); });
  ok = ok && status == 0;
  restoreSigpipe();
  return ok;
}

template <typename GoOn>
int LpSpooler::waitForLp(GoOn goOn) {
  for (;;) {
    int status = 0;
    const pid_t r = os().waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (r < 0 && errno != EINTR) {
      pid_ = -1;
      return -1;
    }
    if (!goOn()) {
      killLp();
      return -1;
    }
    os().poll(nullptr, 0, kWaitStepMs);
  }
}

void LpSpooler::killLp() {
  if (pid_ <= 0) return;
  os().kill(pid_, SIGTERM);
  // A moment to go, then for certain.
  for (int step = 0; step < 25; ++step) {
    int status = 0;
    const pid_t r = os().waitpid(pid_, &status, WNOHANG);
    if (r == pid_ || (r < 0 && errno != EINTR)) {
      pid_ = -1;
      return;
    }
    os().poll(nullptr, 0, kWaitStepMs);
  }
  os().kill(pid_, SIGKILL);
  int status = 0;
  while (os().waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

void LpSpooler::restoreSigpipe() {
  if (sigpipeSaved_) os().sigaction(SIGPIPE, &oldSigpipe_, nullptr);
  sigpipeSaved_ = false;
}

namespace {
LpSpooler lpSpooler;
constinit ProcessSeam<Spooler> spoolerSeam(lpSpooler);
}  // namespace

Spooler& spooler() {
  return spoolerSeam.current();
}
void setSpooler(Spooler* replacement) {
  spoolerSeam.install(replacement);
}

// --- PrintLog ---

void PrintLog(std::uint16_t n) {
  if (ReadRecord(n)) PrintLogOfWorkRecord();
}

void PrintLogOfWorkRecord() {
  const std::string logName = WorkRecord.LogName.get();
  const std::string path = ProgramDir + logName;
  const FileHandle log = IsLogName(logName)
                             ? FileHandle::openData(path, O_RDONLY, 0, FileHandle::Links::Refuse)
                             : FileHandle();
  if (!log) {
    reporter().error("Could not open " + MessagePath(path));
    return;
  }
  bool ok = false;
  bool noSpooler = false;
  bool stopped = false;
  {
    // The box that shows the work goes before any message does.
    LongWork work("Printing " + ShownPath(path));
    ok = spooler().start();
    noSpooler = !ok && errno == ENOENT;
    if (ok) {
      const off_t size = os().fileSize(log.fd());
      const std::uint64_t total = size > 0 ? static_cast<std::uint64_t>(size) : 0;
      TextLineReader reader(log.fd());
      std::string_view line;
      std::string out;
      // A block at a time, not a line: a log without line ends (a file written by mistake)
      // shows its progress and can be given up as soon as any other.
      for (TextLineReader::Got got = TextLineReader::Got::Pending;
           ok && (got = reader.nextInBlock(line)) != TextLineReader::Got::End;) {
        if (got == TextLineReader::Got::Line) {
          out.assign(line);
          out += "\r\n";
          ok = spooler().write(out, work);
        }
        ok = ok && work.advance(reader.consumed(), total);
      }
      ok = ok && !reader.failed();
      if (ok) ok = spooler().write("\f", work);
      ok = spooler().finish(work) && ok;
    }
    stopped = work.stopped();
  }
  if (stopped) return;  // given up, or the program ends: nothing was printed, nothing to say
  if (noSpooler)
    reporter().error("No print spooler (lp) was found. Could not print " + MessagePath(path));
  else if (!ok)
    reporter().error("Could not print " + MessagePath(path));
}

}  // namespace qb
