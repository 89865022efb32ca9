#include "logs/print_log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "logs/text_line_reader.h"
#include "stock/stock_file.h"
#include "sys/os.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"

namespace qb {

// --- LpSpooler ---

LpSpooler::~LpSpooler() {
  if (pid_ > 0) endJob();
}

bool LpSpooler::start() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  const FileHandle readEnd(fds[0]);
  FileHandle writeEnd(fds[1]);

  // While the job runs, a write to an lp that has gone fails with EPIPE instead of a signal.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigpipeSaved_ = ::sigaction(SIGPIPE, &ignore, &oldSigpipe_) == 0;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  // lp's own messages ("request id is ...") must not reach the full-screen terminal.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  char name[] = "lp";
  char* argv[] = {name, nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, "lp", &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (sigpipeSaved_) ::sigaction(SIGPIPE, &oldSigpipe_, nullptr);
    sigpipeSaved_ = false;
    return false;
  }
  pid_ = pid;
  pipe_ = std::move(writeEnd);
  return true;
}

bool LpSpooler::write(std::string_view bytes) {
  if (!pipe_) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(pipe_.fd(), bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool LpSpooler::finish() {
  return endJob();
}

bool LpSpooler::endJob() {
  bool ok = pipe_.close();
  if (pid_ > 0) {
    int status = 0;
    pid_t r = 0;
    do {
      r = ::waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    ok = ok && r == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  } else {
    ok = false;
  }
  pid_ = -1;
  if (sigpipeSaved_) ::sigaction(SIGPIPE, &oldSigpipe_, nullptr);
  sigpipeSaved_ = false;
  return ok;
}

namespace {
LpSpooler lpSpooler;
Spooler* currentSpooler = &lpSpooler;
}  // namespace

Spooler& spooler() {
  return *currentSpooler;
}
void setSpooler(Spooler* replacement) {
  currentSpooler = replacement ? replacement : &lpSpooler;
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
    reporter().error("Could not open " + ShownPath(path));
    return;
  }
  bool ok = spooler().start();
  if (ok) {
    TextLineReader reader(log.fd());
    std::string_view line;
    std::string out;
    while (ok && reader.next(line)) {
      out.assign(line);
      out += "\r\n";
      ok = spooler().write(out);
    }
    ok = ok && !reader.failed();
    if (ok) ok = spooler().write("\f");
    ok = spooler().finish() && ok;
  }
  if (!ok) reporter().error("Could not print " + ShownPath(path));
}

}  // namespace qb
