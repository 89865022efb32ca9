#include "tui/drivers/terminal_driver.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#else
#include <curses.h>
#include <term.h>
#endif

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

#include "tui/drivers/terminal_glyphs.h"
#include "tui/screen/cp437.h"

// The ncurses headers define these as macros; they would clash with our names.
#undef clear
#undef erase
#undef move
#undef refresh
#undef timeout

namespace tui {

namespace {

// Modes we switch on ourselves, after the alternate screen that ncurses enters; switched
// off in the reverse order.
constexpr char kModesOn[] = "\x1b[?1036h\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kModesOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?1036l";

// Everything a signal handler may touch. There is one terminal, so one driver at a time.
std::atomic<bool> g_alive{false};   // a TerminalDriver exists
std::atomic<bool> g_active{false};  // the terminal is in our modes and must be restored
volatile std::sig_atomic_t g_terminate = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_stop = 0;
int g_wakeRead = -1;
int g_wakeWrite = -1;
struct termios g_savedTermios;
bool g_haveSavedTermios = false;
// kModesOff, then the terminal's own strings for normal attributes, a visible cursor and
// the end of the alternate screen: what restoreTerminal() writes.
char g_restoreSeq[512];
std::size_t g_restoreLen = 0;
SCREEN* g_screen = nullptr;

constexpr int kTerminateSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
constexpr int kOtherSignals[] = {SIGWINCH, SIGTSTP};
struct sigaction g_oldTerminate[3], g_oldCrash[4], g_oldOther[2];

void wake() {
  if (g_wakeWrite >= 0) {
    const int saved = errno;
    const char b = 1;
    [[maybe_unused]] ssize_t n = ::write(g_wakeWrite, &b, 1);
    errno = saved;
  }
}

void onTerminate(int) {
  g_terminate = 1;
  wake();
}
void onResize(int) {
  g_resized = 1;
  wake();
}
void onStop(int) {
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
}

void restoreHandlers() {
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

void appendRestore(const char* s) {
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
  const std::size_t n = std::strlen(s);
  if (g_restoreLen + n > sizeof g_restoreSeq) return;
  std::memcpy(g_restoreSeq + g_restoreLen, s, n);
  g_restoreLen += n;
}

// A terminfo string capability, or nullptr when the terminal has none.
const char* capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return nullptr;
  return s;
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

std::int64_t nowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

Point terminalSize() {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
    return {ws.ws_col, ws.ws_row};
  return {COLS > 0 ? COLS : 80, LINES > 0 ? LINES : 25};
}

bool localeIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // ncursesw needs the user's character set; take it when the program has not set one.
  if (current == nullptr || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0)
    std::setlocale(LC_CTYPE, "");
  const char* cs = nl_langinfo(CODESET);
  return cs != nullptr && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

attr_t cursesAttrs(const TermStyle& s) {
  attr_t a = A_NORMAL;
  if (s.flags & stBold) a |= A_BOLD;
  if (s.flags & stReverse) a |= A_REVERSE;
  if (s.flags & stUnderline) a |= A_UNDERLINE;
  return a;
}

}  // namespace

bool TerminalDriver::available() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

TerminalDriver::TerminalDriver() : pairs_(0) {
  if (!available()) throw std::runtime_error("Quelbrix needs a terminal on its input and output.");
  if (g_alive.exchange(true)) throw std::runtime_error("The terminal is already in use.");

  utf8_ = localeIsUtf8();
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
  // Our handlers go in before ncurses starts, so that it installs none of its own.
  installHandlers();

  g_screen = newterm(nullptr, stdout, stdin);
  if (g_screen == nullptr) {
    restoreHandlers();
    closeWakePipe();
    g_alive = false;
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("Unknown terminal type \"") + (term ? term : "") +
                             "\": set TERM to the name of your terminal.");
  }
  set_term(g_screen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // we decode the bytes ourselves and never call getch()
  typeahead(-1);          // never cut an update short because keys are waiting
  leaveok(stdscr, FALSE);

  // raw() leaves a few input conversions to the terminal's settings; take all bytes as
  // they come: no flow control (Ctrl+S, Ctrl+Q are keys), no CR/LF mapping, 8 bits.
  struct termios t;
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ISTRIP | INLCR | IGNCR | ICRNL);
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | IEXTEN | ECHO);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
  }
  def_prog_mode();  // what ncurses puts back after a stop

  if (has_colors() && start_color() == OK) depth_ = colorDepth(true, COLORS);
  if (depth_ >= 8) pairs_ = ColorPairs(std::min(COLOR_PAIRS, SHRT_MAX));

  g_restoreLen = 0;
  appendRestore(kModesOff);
  appendRestore(capability("sgr0"));
  appendRestore(capability("cnorm"));
  appendRestore(capability("rmcup"));

  size_ = terminalSize();
  if (size_.x != COLS || size_.y != LINES) resizeterm(size_.y, size_.x);
  setModes(true);
  static bool atExitInstalled = false;
  if (!atExitInstalled) {
    std::atexit([] { TerminalDriver::restoreTerminal(); });
    atExitInstalled = true;
  }
}

TerminalDriver::~TerminalDriver() {
  shutdown();
}

void TerminalDriver::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (g_active) setModes(false);
  curs_set(1);
  endwin();
  delscreen(g_screen);
  g_screen = nullptr;
  if (g_haveSavedTermios) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
  restoreHandlers();
  closeWakePipe();
  g_active = false;
  g_alive = false;
}

void TerminalDriver::setModes(bool on) {
  // ncurses writes its output straight to the terminal at the end of every refresh, and
  // nothing of it is left waiting in between: our own bytes keep their place in the order.
  if (on) ::refresh();
  writeAll(on ? kModesOn : kModesOff, std::strlen(on ? kModesOn : kModesOff));
  g_active = on;
}

void TerminalDriver::restoreTerminal() {
  if (!g_active.exchange(false)) return;
  writeAll(g_restoreSeq, g_restoreLen);
  if (g_haveSavedTermios) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
}

bool TerminalDriver::terminateRequested() const {
  return g_terminate != 0;
}

void TerminalDriver::handleResize() {
  size_ = terminalSize();
  resizeterm(size_.y, size_.x);
  clearok(curscr, TRUE);  // the terminal may have moved its text about while resizing
}

void TerminalDriver::suspend() {
  setModes(false);
  curs_set(1);
  endwin();
  cursorShape_ = -1;
  // Stop for real. SIGSTOP rather than SIGTSTP's default action: the kernel ignores the
  // latter in a process group without a job-control shell (a program started straight from
  // a terminal multiplexer, say), and the sender asked us to stop. We go on after SIGCONT.
  raise(SIGSTOP);

  // Continued: the terminal as we want it again, and everything repainted.
  ::refresh();
  setModes(true);
  handleResize();
  ::refresh();
}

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
      g_terminate = 1;  // cannot wait for input any more: end as if asked to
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
        g_terminate = 1;  // the terminal has gone away
      }
    }
  }
}

void TerminalDriver::present(const CellBuffer& screen, Point cursor, bool cursorVisible,
                             bool blockCursor) {
  if (g_stop) return;  // about to stop: nextEvent() takes care of it
  const int w = std::min(screen.width(), COLS);
  const int h = std::min(screen.height(), LINES);
  std::vector<cchar_t> row(static_cast<std::size_t>(std::max(w, 0)) + 1);

  for (int y = 0; y < h; ++y) {
    const Cell* cells = screen.row(y);
    for (int x = 0; x < w; ++x) {
      const Cell c = cells[x];
      const TermStyle style = styleFor(c.attr, depth_);
      attr_t attrs = cursesAttrs(style);
      short pair = 0;
      if (depth_ >= 8) {
        const auto l = pairs_.pairFor(style.fg, style.bg);
        if (l.isNew)
          init_pair(static_cast<short>(l.pair), static_cast<short>(style.fg),
                    static_cast<short>(style.bg));
        pair = static_cast<short>(l.pair);
      }
      wchar_t glyph[2] = {L' ', 0};
      const char32_t u = cp437ToUnicode(c.ch);
      if (utf8_ && ::wcwidth(static_cast<wchar_t>(u)) == 1) {
        glyph[0] = static_cast<wchar_t>(u);
      } else if (char acs = utf8_ ? 0 : lineDrawingOf(c.ch)) {
        // The terminal's line-drawing form, with our colours.
        wchar_t wacs[CCHARW_MAX + 1] = {};
        attr_t acsAttrs = 0;
        short acsPair = 0;
        getcchar(NCURSES_WACS(acs), wacs, &acsAttrs, &acsPair, nullptr);
        setcchar(&row[x], wacs, (acsAttrs & A_ALTCHARSET) | attrs, pair, nullptr);
        continue;
      } else {
        glyph[0] = static_cast<wchar_t>(asciiOf(c.ch));
      }
      setcchar(&row[x], glyph, attrs, pair, nullptr);
    }
    mvadd_wchnstr(y, 0, row.data(), w);
  }

  int shape = 0;
  if (cursorVisible && cursor.x >= 0 && cursor.y >= 0 && cursor.x < w && cursor.y < h)
    shape = blockCursor ? 2 : 1;
  if (shape != cursorShape_) {
    // A terminal without a block cursor gets the normal one.
    if (curs_set(shape) == ERR && shape == 2) curs_set(1);
    cursorShape_ = shape;
  }
  if (shape != 0) wmove(stdscr, cursor.y, cursor.x);
  ::refresh();
}

}  // namespace tui
