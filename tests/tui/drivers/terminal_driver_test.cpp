// The terminal driver on a pseudo-terminal: the bytes it writes for a frame, for its modes
// and at its end, under the terminal types and colour settings a user may have.

#include "tui/drivers/terminal_driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tui/drivers/terminal_description.h"

namespace tui {
namespace {

struct DriverRun {
  std::string bytes;  // everything the driver wrote
  int exitCode = -1;
};

// Runs `body` with a TerminalDriver in a child process whose terminal is a new
// pseudo-terminal of 20 x 5, under the environment `env` (TERM and the colour variables; an
// empty value unsets). The child exits with 3 and writes the message when the driver cannot
// be made, with 4 when an expectation inside `body` failed.
DriverRun RunDriver(const std::map<std::string, std::string>& env,
                    const std::function<void(TerminalDriver&)>& body) {
  DriverRun run;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
  const std::string slaveName = ptsname(master);
  struct winsize ws {};
  ws.ws_col = 20;
  ws.ws_row = 5;
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int slave = open(slaveName.c_str(), O_RDWR);
    ioctl(slave, TIOCSCTTY, 0);
    ioctl(slave, TIOCSWINSZ, &ws);
    dup2(slave, 0);
    dup2(slave, 1);
    close(slave);
    close(master);
    for (const char* v : {"COLORTERM", "NO_COLOR", "XTERM_VERSION"}) unsetenv(v);
    for (const auto& [name, value] : env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    try {
      TerminalDriver driver;
      body(driver);
      driver.shutdown();
      if (::testing::Test::HasFailure()) _exit(4);  // an expectation of `body` failed
    } catch (const std::exception& e) {
      const std::string m = std::string("THROW:") + e.what();
      [[maybe_unused]] ssize_t n = write(1, m.data(), m.size());
      _exit(3);
    }
    _exit(0);
  }
  // Read until the child has gone and its side of the terminal is closed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buf[4096];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) {
        run.bytes.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      break;  // EIO: the child's side is closed
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Presents one frame: "Ok" in white on light gray, and a blank in the default colours.
void PresentOneFrame(TerminalDriver& d) {
  CellBuffer b(d.size().x, d.size().y, {' ', 0x07});
  b.set(0, 0, {'O', 0x7F});
  b.set(1, 0, {'k', 0x7F});
  d.present(b, {0, 0}, false, false);
}

bool Has(const std::string& bytes, const std::string& part) {
  return bytes.find(part) != std::string::npos;
}

// Where `part` first stands in `bytes` (npos when it does not).
std::size_t At(const std::string& bytes, const std::string& part) {
  return bytes.find(part);
}

const char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
const char kPasteOn[] = "\x1b[?2004h";
const char kPasteOff[] = "\x1b[?2004l";
const char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

TEST(TerminalDriver, Xterm256ColourSetsThePcColoursAndPutsTheTerminalsBack) {
  DriverRun r = RunDriver({{"TERM", "xterm-256color"}}, [](TerminalDriver& d) {
    EXPECT_EQ(d.size(), (Point{20, 5}));
    EXPECT_EQ(d.colors(), 256);
    PresentOneFrame(d);
  });
  ASSERT_EQ(r.exitCode, 0) << r.bytes;
  const std::string& b = r.bytes;
  // Modes on in order: mouse, bracketed paste, the alternate screen, then the palette.
  ASSERT_TRUE(Has(b, kMouseOn) && Has(b, kPasteOn) && Has(b, "\x1b[?1049h")) << b;
  EXPECT_LT(At(b, kMouseOn), At(b, kPasteOn));
  EXPECT_LT(At(b, kPasteOn), At(b, "\x1b[?1049h"));
  // The sixteen ANSI entries take the PC values: light gray, dark gray, brown, bright blue.
  for (const char* entry : {"\x1b]4;7;rgb:AA/AA/AA\x1b\\", "\x1b]4;8;rgb:55/55/55\x1b\\",
                            "\x1b]4;3;rgb:AA/55/00\x1b\\", "\x1b]4;12;rgb:55/55/FF\x1b\\",
                            "\x1b]4;0;rgb:00/00/00\x1b\\", "\x1b]4;15;rgb:FF/FF/FF\x1b\\"})
    EXPECT_TRUE(Has(b, entry)) << entry;
  EXPECT_LT(At(b, "\x1b[?1049h"), At(b, "\x1b]4;"));
  // White on light gray as ANSI bright white on white, which now show the PC values.
  EXPECT_TRUE(Has(b, "\x1b[0;97;47mOk")) << b;
  // At the end: the terminal's own colours back, then the modes off in reverse order.
  ASSERT_TRUE(Has(b, "\x1b]104\x07") && Has(b, "\x1b[?1049l") && Has(b, kPasteOff) &&
              Has(b, kMouseOff));
  EXPECT_LT(At(b, "Ok"), At(b, "\x1b]104\x07"));
  EXPECT_LT(At(b, "\x1b]104\x07"), At(b, "\x1b[?1049l"));
  EXPECT_LT(At(b, "\x1b[?1049l"), At(b, kPasteOff));
  EXPECT_LT(At(b, kPasteOff), At(b, kMouseOff));
}

TEST(TerminalDriver, XtermRunningAsPlainXtermGetsThePcColoursToo) {
  // Debian's xterm sets TERM=xterm, a description of 8 colours, and XTERM_VERSION.
  DriverRun real =
      RunDriver({{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}}, [](TerminalDriver& d) {
        EXPECT_EQ(d.colors(), 256);
        PresentOneFrame(d);
      });
  ASSERT_EQ(real.exitCode, 0) << real.bytes;
  EXPECT_TRUE(Has(real.bytes, "\x1b]4;7;rgb:AA/AA/AA\x1b\\")) << real.bytes;
  EXPECT_TRUE(Has(real.bytes, "\x1b]104\x07"));
  // Another terminal that calls itself xterm keeps the description's 8 colours.
  DriverRun other = RunDriver({{"TERM", "xterm"}, {"XTERM_VERSION", ""}}, [](TerminalDriver& d) {
    EXPECT_EQ(d.colors(), 8);
    PresentOneFrame(d);
  });
  ASSERT_EQ(other.exitCode, 0) << other.bytes;
  EXPECT_FALSE(Has(other.bytes, "\x1b]4;"));
}

TEST(TerminalDescription, OnlyARealXtermRunningAsPlainXtermReadsXterm256Color) {
  struct Case {
    const char* term;
    const char* xtermVersion;
    const char* loaded;
  } cases[] = {
      {"xterm", "XTerm(379)", "xterm-256color"},
      {"xterm", nullptr, "xterm"},
      {"xterm", "", "xterm"},
      {"xterm-256color", "XTerm(379)", "xterm-256color"},
      {"screen", "XTerm(379)", "screen"},
      {"linux", "XTerm(379)", "linux"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(descriptionToLoad(c.term, c.xtermVersion), c.loaded) << c.term;
}

TEST(TerminalDriver, DirectColourSendsTheRgbValuesAndLeavesThePaletteAlone) {
  for (const char* colorterm : {"truecolor", "24bit"}) {
    DriverRun r =
        RunDriver({{"TERM", "xterm-256color"}, {"COLORTERM", colorterm}}, PresentOneFrame);
    ASSERT_EQ(r.exitCode, 0) << r.bytes;
    EXPECT_TRUE(Has(r.bytes, "\x1b[0;38;2;255;255;255;48;2;170;170;170mOk")) << r.bytes;
    EXPECT_TRUE(Has(r.bytes, "\x1b[0;38;2;170;170;170;48;2;0;0;0m ")) << r.bytes;
    EXPECT_FALSE(Has(r.bytes, "\x1b]4;")) << colorterm;
    EXPECT_FALSE(Has(r.bytes, "\x1b]104")) << colorterm;
  }
}

TEST(TerminalDriver, A256ColourTerminalThatCannotSetItsPaletteGetsTheNearestFixedEntries) {
  DriverRun r = RunDriver({{"TERM", "tmux-256color"}}, PresentOneFrame);
  ASSERT_EQ(r.exitCode, 0) << r.bytes;
  EXPECT_TRUE(Has(r.bytes, "\x1b[0;38;5;231;48;5;248mOk")) << r.bytes;
  EXPECT_FALSE(Has(r.bytes, "\x1b]4;"));
}

TEST(TerminalDriver, NoColorGivesMonochrome) {
  DriverRun r = RunDriver({{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}}, [](TerminalDriver& d) {
    EXPECT_EQ(d.colors(), 2);
    PresentOneFrame(d);
  });
  ASSERT_EQ(r.exitCode, 0) << r.bytes;
  // White on light gray: a bright letter in a reversed bar, bold.
  EXPECT_TRUE(Has(r.bytes, "\x1b[0;1;7mOk")) << r.bytes;
  EXPECT_TRUE(Has(r.bytes, "\x1b[0m ")) << r.bytes;
  EXPECT_FALSE(Has(r.bytes, "\x1b]4;"));
  EXPECT_FALSE(Has(r.bytes, ";47m"));
}

// A menu bar's text with its red hot letter, and a button (a focused face with its yellow hot
// letter) with its half-block shadow, on each kind of terminal: the hot letter keeps a look of
// its own, and without UTF-8 the shadow is the line-drawing set's scan lines, half a row high
// as on the PC, not two rows of whole cells.
TEST(TerminalDriver, HotLettersAndButtonShadowsOnEachTerminal) {
  auto frame = [](TerminalDriver& d) {
    CellBuffer b(d.size().x, d.size().y, {' ', 0x70});
    b.set(0, 0, {'F', 0x74});
    b.set(1, 0, {'i', 0x70});
    b.set(0, 2, {'O', 0x1E});
    b.set(1, 2, {'K', 0x1F});
    b.set(2, 2, {0xDC, 0x70});                              // ▄
    for (int x = 1; x < 3; ++x) b.set(x, 3, {0xDF, 0x70});  // ▀
    d.present(b, {0, 0}, false, false);
  };
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"vt100 without UTF-8",
       {{"TERM", "vt100"}, {"LC_ALL", "C"}},
       {"\x1b[0;4;7mF\x1b[0;7mi", "\x1b[0;1mO\x1b[0mK\x1b[0;7m\x0es\x0f", "\x1b[4;1H \x0eoo\x0f"}},
      {"NO_COLOR in UTF-8",
       {{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}, {"LC_ALL", "C.UTF-8"}},
       {"\x1b[0;4;7mF\x1b[0;7mi", "\x1b[0;1mO\x1b[0mK\x1b[0;7m▄", "\x1b[4;1H ▀▀"}},
      {"colours without UTF-8",
       {{"TERM", "xterm-256color"}, {"LC_ALL", "C"}},
       {"\x1b[0;31;47mF\x1b[0;30;47mi", "\x1b[0;93;44mO\x1b[0;97;44mK\x1b[0;30;47m\x1b(0s",
        "\x1b[4;1H \x1b(0oo\x1b(B"}},
  };
  for (const Case& c : cases) {
    DriverRun r = RunDriver(c.env, frame);
    ASSERT_EQ(r.exitCode, 0) << c.what << r.bytes;
    for (const std::string& part : c.expected)
      EXPECT_TRUE(Has(r.bytes, part)) << c.what << ": " << ::testing::PrintToString(part) << " in "
                                      << ::testing::PrintToString(r.bytes);
  }
}

TEST(TerminalDriver, TerminalsWithoutAnAlternateScreenEndOnAClearScreen) {
  for (const char* term : {"vt100", "vt220", "linux"}) {
    DriverRun r = RunDriver({{"TERM", term}}, PresentOneFrame);
    ASSERT_EQ(r.exitCode, 0) << term << r.bytes;
    ASSERT_TRUE(Has(r.bytes, kMouseOff)) << term;
    // The clear screen comes last, after every mode is off.
    const std::string tail = r.bytes.substr(At(r.bytes, kMouseOff) + std::strlen(kMouseOff));
    EXPECT_EQ(tail, "\x1b[H\x1b[J") << term;
  }
}

TEST(TerminalDriver, BellRingsOnce) {
  DriverRun r = RunDriver({{"TERM", "xterm-256color"}}, [](TerminalDriver& d) {
    PresentOneFrame(d);
    d.bell();
  });
  ASSERT_EQ(r.exitCode, 0);
  const std::size_t bell = r.bytes.find('\x07', At(r.bytes, "Ok"));
  ASSERT_NE(bell, std::string::npos);
  EXPECT_LT(bell, At(r.bytes, "\x1b]104"));  // the bell, not the colour reset's end
}

TEST(TerminalDriver, RefusesTerminalsThatCannotPlaceTheCursorAndUnknownTypes) {
  struct {
    const char* term;
    const char* message;
  } cases[] = {
      {"dumb", "THROW:The terminal type \"dumb\" cannot place the cursor"},
      {"no-such-terminal", "THROW:Unknown terminal type \"no-such-terminal\""},
  };
  for (const auto& c : cases) {
    DriverRun r = RunDriver({{"TERM", c.term}}, [](TerminalDriver&) {});
    EXPECT_EQ(r.exitCode, 3) << c.term;
    EXPECT_EQ(r.bytes.rfind(c.message, 0), 0u) << r.bytes;  // and nothing sent before it
  }
}

// The end of the input is the terminal going away: the program is told to end, at once.
TEST(TerminalDriver, TheEndOfTheInputEndsTheProgram) {
  for (const char* how : {"end of file", "closed"}) {
    DriverRun r = RunDriver({{"TERM", "xterm-256color"}}, [how](TerminalDriver& d) {
      PresentOneFrame(d);
      if (std::strcmp(how, "closed") == 0) {
        close(STDIN_FILENO);
      } else {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        close(null);
      }
      const Event e = d.nextEvent(-1);  // would wait for ever, or spin, on a dead input
      EXPECT_EQ(e.type, EventType::Nothing) << how;
      EXPECT_TRUE(d.terminateRequested()) << how;
      EXPECT_EQ(TerminalDriver::terminateSignal(), SIGHUP) << how << ": the line hung up";
    });
    EXPECT_EQ(r.exitCode, 0) << how << r.bytes;
    EXPECT_TRUE(Has(r.bytes, kMouseOff)) << how;
  }
}

// A wait of no time still reads what has come in: work done in the idle time looks for the
// user's keys that way between its steps.
TEST(TerminalDriver, AWaitOfNoTimeStillReadsWhatHasComeIn) {
  DriverRun r = RunDriver({{"TERM", "xterm-256color"}}, [](TerminalDriver& d) {
    PresentOneFrame(d);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
    const Event e = d.nextEvent(0);
    EXPECT_EQ(e.type, EventType::KeyDown);
    EXPECT_EQ(e.charCode(), 'x');
    EXPECT_EQ(d.nextEvent(0).type, EventType::Nothing);  // and nothing more is waited for
    close(fds[1]);
  });
  EXPECT_EQ(r.exitCode, 0) << r.bytes;
}

// Told to end while it does something that never looks: the terminal is restored and the
// process ends by itself, with exit code 0, instead of staying on for good.
TEST(TerminalDriver, AnEndingSignalEndsEvenWorkThatNeverLooks) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    DriverRun r = RunDriver({{"TERM", "xterm-256color"}}, [sig](TerminalDriver& d) {
      PresentOneFrame(d);
      raise(sig);
      EXPECT_TRUE(d.terminateRequested());
      EXPECT_EQ(TerminalDriver::terminateSignal(), sig);
      for (;;) pause();  // blocked for good: only the deadline ends this
    });
    EXPECT_EQ(r.exitCode, 128 + sig) << sig << ": the status a kill by it gives" << r.bytes;
    const std::string& b = r.bytes;
    ASSERT_TRUE(Has(b, "Ok")) << sig;
    EXPECT_TRUE(Has(b.substr(At(b, "Ok")), "\x1b[?1049l")) << sig << ": the alternate screen ends";
    EXPECT_TRUE(Has(b.substr(At(b, "Ok")), kMouseOff)) << sig;
  }
}

// A driver shut down in order is not cut short by the deadline afterwards.
TEST(TerminalDriver, AnOrderlyEndAfterTheSignalIsNotCutShort) {
  DriverRun r = RunDriver({{"TERM", "xterm-256color"}}, [](TerminalDriver& d) {
    raise(SIGTERM);
    d.shutdown();
    // Well past the deadline: the process lives on to write this and exit with 0 itself.
    struct timespec pause = {1, 200000000};
    while (nanosleep(&pause, &pause) != 0) {
    }
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "after", 5);
  });
  EXPECT_EQ(r.exitCode, 0) << r.bytes;
  EXPECT_TRUE(Has(r.bytes, "after")) << r.bytes;
}

}  // namespace
}  // namespace tui
