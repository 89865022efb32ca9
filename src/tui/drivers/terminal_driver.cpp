#include "tui/drivers/terminal_driver.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

namespace tui {

namespace {

// Everything a signal handler may touch. There is one terminal, so one driver at a time.
std::atomic<bool> g_alive{false};   // a TerminalDriver exists
std::atomic<bool> g_active{false};  // the terminal is in our modes and must be restored
// The signal that asked the program to end (SIGHUP when the terminal went away); 0 while none.
volatile std::sig_atomic_t g_terminate = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_stop = 0;
// Ends the program at once, terminal restored, when it has not ended by itself a moment after it
// was told to (work that does not look at terminateRequested(), a call that does not return).
timer_t g_deadline{};
bool g_haveDeadline = false;
constexpr long kDeadlineMs = 700;
int g_wakeRead = -1;
int g_wakeWrite = -1;
struct termios g_savedTermios;
bool g_haveSavedTermios = false;
// The modes' off sequence: what restoreTerminal() writes.
char g_restoreSeq[1024];
std::size_t g_restoreLen = 0;

constexpr int kTerminateSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
constexpr int kOtherSignals[] = {SIGWINCH, SIGTSTP, SIGALRM};
struct sigaction g_oldTerminate[3], g_oldCrash[4], g_oldOther[3];

void wake() {
  if (g_wakeWrite >= 0) {
    const int saved = errno;
    const char b = 1;
    [[maybe_unused]] ssize_t n = ::write(g_wakeWrite, &b, 1);
    errno = saved;
  }
}

// Asks the program to end for `sig`, and arms the deadline the first time; the first reason
// given is the one kept.
void requestTerminate(int sig) {
  if (!g_terminate && g_haveDeadline) {
    struct itimerspec at {};
    at.it_value.tv_sec = kDeadlineMs / 1000;
    at.it_value.tv_nsec = kDeadlineMs % 1000 * 1000000;
    timer_settime(g_deadline, 0, &at, nullptr);
  }
  if (!g_terminate) g_terminate = sig;
  wake();
}

void onTerminate(int sig) {
  requestTerminate(sig);
}

void onDeadline(int /*signal*/) {
  // The files the program had open close with the process: every write of the program's is
  // whole on the disk before it goes on, so this end is as safe as any other.
  TerminalDriver::restoreTerminal();
  _exit(TerminalDriver::exitStatusOf(g_terminate));
}
void onResize(int /*signal*/) {
  g_resized = 1;
  wake();
}
void onStop(int /*signal*/) {
  g_stop = 1;
  wake();
}

void onCrash(int sig) {
  TerminalDriver::restoreTerminal();
  // Put back what was there before (the default action, or a sanitizer's report) and let
  // it act: the signal is delivered again once this handler returns.
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
    if (kCrashSignals[i] == sig) sigaction(sig, &g_oldCrash[i], nullptr);
  raise(sig);
}

void install(int sig, void (*handler)(int), struct sigaction* old, int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, old);
}

void installHandlers() {
  for (std::size_t i = 0; i < std::size(kTerminateSignals); ++i)
    install(kTerminateSignals[i], onTerminate, &g_oldTerminate[i], SA_RESTART);
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
    install(kCrashSignals[i], onCrash, &g_oldCrash[i], 0);
  install(SIGWINCH, onResize, &g_oldOther[0], SA_RESTART);
  install(SIGTSTP, onStop, &g_oldOther[1], SA_RESTART);
  install(SIGALRM, onDeadline, &g_oldOther[2], 0);
  struct sigevent ev {};
  ev.sigev_notify = SIGEV_SIGNAL;
  ev.sigev_signo = SIGALRM;
  g_haveDeadline = timer_create(CLOCK_MONOTONIC, &ev, &g_deadline) == 0;
}

// The program ends in order from here on: no deadline cuts it short.
void removeDeadline() {
  if (g_haveDeadline) timer_delete(g_deadline);
  g_haveDeadline = false;
}

void restoreHandlers() {
  removeDeadline();
  for (std::size_t i = 0; i < std::size(kTerminateSignals); ++i)
    sigaction(kTerminateSignals[i], &g_oldTerminate[i], nullptr);
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
    sigaction(kCrashSignals[i], &g_oldCrash[i], nullptr);
  for (std::size_t i = 0; i < std::size(kOtherSignals); ++i)
    sigaction(kOtherSignals[i], &g_oldOther[i], nullptr);
}

void closeWakePipe() {
  if (g_wakeRead >= 0) ::close(g_wakeRead);
  if (g_wakeWrite >= 0) ::close(g_wakeWrite);
  g_wakeRead = g_wakeWrite = -1;
}

// Writes to the terminal with write(2) alone, so that a signal handler may use it.
void writeAll(const char* s, std::size_t len) {
  std::size_t done = 0;
  while (done < len) {
    const ssize_t n = ::write(STDOUT_FILENO, s + done, len - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

void writeAll(const std::string& s) {
  writeAll(s.data(), s.size());
}

std::int64_t nowMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

Point terminalSize(const TerminalDescription& d) {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
    return {ws.ws_col, ws.ws_row};
  return {d.columns > 0 ? d.columns : 80, d.lines > 0 ? d.lines : 25};
}

bool localeIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Glyphs need the user's character set; take it when the program has not set one.
  if (current == nullptr || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0)
    std::setlocale(LC_CTYPE, "");
  const char* cs = nl_langinfo(CODESET);
  return cs != nullptr && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

std::string environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Claims the one terminal and loads its description; on failure nothing stays claimed.
TerminalDescription claimTerminal() {
  if (!TerminalDriver::available())
    throw std::runtime_error("Quelbrix needs a terminal on its input and output.");
  if (g_alive.exchange(true)) throw std::runtime_error("The terminal is already in use.");
  try {
    return loadTerminalDescription();
  } catch (...) {
    g_alive = false;
    throw;
  }
}

ScreenProfile profileFor(const TerminalDescription& d, ColorMode colors) {
  ScreenProfile p;
  p.colors = colors;
  p.utf8 = localeIsUtf8();
  p.enterLineDrawing = d.enterLineDrawing;
  p.exitLineDrawing = d.exitLineDrawing;
  p.lineDrawing = parseLineDrawingPairs(d.lineDrawingPairs);
  if (!d.clear.empty()) p.clear = d.clear;
  p.lastCellSafe = !d.autoMargins || d.eatNewline;
  return p;
}

}  // namespace

bool TerminalDriver::available() {
  return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
}

TerminalDriver::TerminalDriver() : description_(claimTerminal()) {
  // Palette entries are only set where the terminal can also put its own colours back.
  const bool canChange = description_.canChange && !description_.resetColors.empty();
  const ColorMode colors = chooseColorMode(description_.colors, description_.rgb, canChange,
                                           environment("COLORTERM"), environment("NO_COLOR"));
  std::string palette;
  if (colors == ColorMode::PcPalette)
    for (int pc = 0; pc < 16; ++pc)
      palette += setPaletteEntry(description_, pcToAnsi(pc), pcRgb(pc));
  modes_ = terminalModes(description_, palette);
  writer_ = ScreenWriter(profileFor(description_, colors));
  unloadTerminalDescription();  // everything needed is copied out

  g_haveSavedTermios = tcgetattr(STDIN_FILENO, &g_savedTermios) == 0;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    g_alive = false;
    throw std::runtime_error(std::string("Cannot set up the terminal: ") + std::strerror(errno));
  }
  g_wakeRead = fds[0];
  g_wakeWrite = fds[1];
  g_terminate = 0;
  g_resized = 0;
  g_stop = 0;
  installHandlers();

  g_restoreLen = std::min(modes_.off.size(), sizeof g_restoreSeq);
  std::memcpy(g_restoreSeq, modes_.off.data(), g_restoreLen);

  size_ = terminalSize(description_);
  setRawInput();
  setModes(true);
  static bool atExitInstalled = false;
  if (!atExitInstalled) {
    std::atexit([] { TerminalDriver::restoreTerminal(); });
    atExitInstalled = true;
  }
}

TerminalDriver::~TerminalDriver() {
  TerminalDriver::shutdown();  // no virtual dispatch in a destructor
}

void TerminalDriver::setRawInput() {
  // Every byte as it comes: no line editing, echo or signal keys (Ctrl+C, Ctrl+Z are keys),
  // no flow control (Ctrl+S, Ctrl+Q are keys), no CR/LF mapping, 8 bits.
  struct termios t {};
  if (tcgetattr(STDIN_FILENO, &t) != 0) return;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ISTRIP | INLCR | IGNCR | ICRNL | BRKINT |
                                      PARMRK | INPCK);
  t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | IEXTEN | ECHO | ECHONL);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &t);
}

void TerminalDriver::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (g_active) setModes(false);
  if (g_haveSavedTermios) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
  restoreHandlers();
  closeWakePipe();
  g_active = false;
  g_alive = false;
}

void TerminalDriver::setModes(bool on) {
  writeAll(on ? modes_.on : modes_.off);
  g_active = on;
  if (on) {
    writer_.invalidate();
    cursorShape_ = -1;
  }
}

void TerminalDriver::restoreTerminal() {
  if (!g_active.exchange(false)) return;
  writeAll(g_restoreSeq, g_restoreLen);
  if (g_haveSavedTermios) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
}

bool TerminalDriver::terminateRequested() const {
  return g_terminate != 0;
}

int TerminalDriver::terminateSignal() {
  return g_terminate;
}

int TerminalDriver::exitStatusOf(int sig) {
  return sig == 0 ? 0 : 128 + sig;
}

void TerminalDriver::bell() {
  if (shutDown_ || !g_active) return;
  writeAll(description_.bell.empty() ? description_.flash : description_.bell);
}

void TerminalDriver::handleResize() {
  size_ = terminalSize(description_);
  writer_.invalidate();  // the terminal may have moved its text about while resizing
}

void TerminalDriver::suspend() {
  setModes(false);
  if (g_haveSavedTermios) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
  // Stop for real. SIGSTOP rather than SIGTSTP's default action: the kernel ignores the
  // latter in a process group without a job-control shell (a program started straight from
  // a terminal multiplexer, say), and the sender asked us to stop. We go on after SIGCONT.
  raise(SIGSTOP);

  // Continued: the terminal as we want it again, and everything repainted.
  setRawInput();
  setModes(true);
  handleResize();
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): signals, wake pipe and keys
Event TerminalDriver::nextEvent(int timeoutMs) {
  const std::int64_t start = nowMs();
  bool polled = false;  // a time-out of 0 still looks at the input once
  for (;;) {
    if (g_terminate) return {};
    if (g_stop) {
      g_stop = 0;
      suspend();
      return {};
    }
    if (g_resized) {
      g_resized = 0;
      handleResize();
      return {};
    }
    const std::int64_t now = nowMs();
    for (const Event& e : decoder_.flush(now)) queue_.push_back(e);
    if (!queue_.empty()) {
      Event e = queue_.front();
      queue_.pop_front();
      return e;
    }

    int wait = -1;
    if (timeoutMs >= 0) {
      const std::int64_t left = start + timeoutMs - now;
      if (left <= 0 && polled) return {};
      wait = static_cast<int>(std::max<std::int64_t>(left, 0));
    }
    const int pending = decoder_.pendingTimeoutMs(now);
    if (pending >= 0 && (wait < 0 || pending < wait)) wait = pending;

    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wakeRead, POLLIN, 0}};
    const int r = ::poll(fds, 2, wait);
    polled = true;
    if (r < 0) {
      if (errno == EINTR) continue;
      requestTerminate(SIGHUP);  // cannot wait for input any more: as if the line hung up
      return {};
    }
    if (fds[0].revents & POLLNVAL) {
      requestTerminate(SIGHUP);  // the input is closed: nothing will ever come
      return {};
    }
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (::read(g_wakeRead, drain, sizeof drain) > 0) {
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        for (const Event& e : decoder_.feed(std::string_view(buf, n), nowMs())) queue_.push_back(e);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        requestTerminate(SIGHUP);  // the terminal has gone away: a hang-up
      }
    }
  }
}

void TerminalDriver::present(const CellBuffer& screen, Point cursor, bool cursorVisible,
                             bool blockCursor) {
  if (g_stop || !g_active) return;  // about to stop: nextEvent() takes care of it
  const int w = std::min(screen.width(), size_.x);
  const int h = std::min(screen.height(), size_.y);
  std::string& out = writer_.update(screen, w, h);  // the cursor's bytes go on its room

  int shape = 0;
  if (cursorVisible && cursor.x >= 0 && cursor.y >= 0 && cursor.x < w && cursor.y < h)
    shape = blockCursor && !description_.blockCursor.empty() ? 2 : 1;
  if (shape != cursorShape_) {
    out += shape == 0   ? description_.hideCursor
           : shape == 2 ? description_.blockCursor
                        : description_.normalCursor;
    cursorShape_ = shape;
  }
  if (shape != 0) appendCursorMove(out, cursor.x, cursor.y);
  writeAll(out);
}

}  // namespace tui
