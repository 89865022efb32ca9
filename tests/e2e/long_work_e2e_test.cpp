// Long and blocked work in a real terminal: printing a large log shows how far it has come, a
// spooler that does not end can be given up with Esc, no spooler on the PATH says so, and a
// signal or a closed terminal ends the program whatever it is doing, with the pane's modes as
// they were, the register whole and the spooler gone.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/program_folder.h"
#include "support/record_builder.h"
#include "support/tmux_session.h"
#include "support/wait_until.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using qb::test::WaitUntil;

const std::string kLog = "AAAAAAA1.LOG";

// The program over a register of one item whose log is `log`, with `spooler` as its lp.
struct Printing {
  ProgramFolder folder;
  std::string register_;
  TmuxSession tmux;
  std::string before;
  Printing(const std::string& log, const std::string& spooler, const std::string& path = "$PWD/bin")
      : register_(qb::test::RegisterBytes({qb::test::MakeRecord(kLog, "Pencil", 7)})),
        tmux(prepare(folder, register_, log, spooler),
             "sleep 0.3; PATH=\"" + path + ":$PATH\" ./quelbrix; echo $? >.code; sleep 60") {
    before = tmux.allModes();  // the fresh pane, before the program switched anything
  }
  static const fs::path& prepare(ProgramFolder& f, const std::string& dat, const std::string& log,
                                 const std::string& spooler) {
    f.write("QUELBX.DAT", dat);
    f.write(kLog, log);
    f.copyShippedPalette();
    // The stand-in tells its process id, so the test can see that it is gone.
    f.fakeSpooler("echo $$ >\"$(dirname \"$0\")/../lp.pid\"\n" + spooler);
    return f.path();
  }
  void printLog() {
    ASSERT_TRUE(tmux.waitForText("Alt+X Exit")) << tmux.screen();
    tmux.keys("M-r");
    ASSERT_TRUE(tmux.waitForText("Print Log...")) << tmux.screen();
    tmux.keys("p");
    ASSERT_TRUE(tmux.waitForText("Stationery List")) << tmux.screen();
    tmux.keys("Enter");
  }
  int exitCode() const { return WaitForExitCode(folder.path() / ".code"); }
  // True once the stand-in for lp has started and has gone again.
  bool spoolerGone() const {
    return WaitUntil([&] {
      std::ifstream in(folder.path() / "lp.pid");
      int pid = 0;
      return in >> pid && pid > 0 && kill(pid, 0) != 0;
    });
  }
  bool running(int pid) const { return pid > 0 && kill(pid, 0) == 0; }
};

constexpr const char* kWaiting = "Waiting for the print spooler (lp)";
constexpr const char* kNeverEnds = "cat >/dev/null\nexec sleep 1000\n";

TEST(LongWorkE2E, PrintingALargeLogShowsHowFarItHasComeAndEndsOnSigterm) {
  // Ten million lines.
  std::string log;
  log.reserve(30000000);
  for (int i = 0; i < 10000000; ++i) log += "1\r\n";
  Printing p(log, "cat >/dev/null\n");
  p.printLog();
  ASSERT_TRUE(p.tmux.waitForText("Printing ")) << p.tmux.screen();
  ASSERT_TRUE(p.tmux.waitFor([](const std::string& s) {
    return s.find("%") != std::string::npos && s.find("Press Esc to give up.") != std::string::npos;
  })) << p.tmux.screen();
  const int pid = p.tmux.programPid();
  ASSERT_TRUE(p.running(pid));
  kill(pid, SIGTERM);
  EXPECT_EQ(p.exitCode(), 128 + SIGTERM) << p.tmux.screen();
  EXPECT_EQ(p.tmux.allModes(), p.before);
  EXPECT_EQ(p.folder.read("QUELBX.DAT"), p.register_);
  EXPECT_TRUE(p.spoolerGone());
}

TEST(LongWorkE2E, PrintingALogWithoutLineEndsShowsHowFarItHasComeAndIsGivenUpWithEsc) {
  Printing p("", "cat >/dev/null\n");
  // 10 GiB without a CR or LF, sparse.
  fs::resize_file(p.folder.path() / kLog, std::uintmax_t{10} << 30);
  p.printLog();
  ASSERT_TRUE(p.tmux.waitFor([](const std::string& s) {
    return s.find("%") != std::string::npos && s.find("Press Esc to give up.") != std::string::npos;
  })) << p.tmux.screen();
  p.tmux.keys("Escape");
  ASSERT_TRUE(p.tmux.waitForGone("Press Esc to give up.")) << p.tmux.screen();
  EXPECT_TRUE(p.spoolerGone());
  EXPECT_EQ(p.tmux.screen().find("Could not print"), std::string::npos) << p.tmux.screen();
  p.tmux.keys("M-x");
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(p.tmux.allModes(), p.before);
}

TEST(LongWorkE2E, ASpoolerThatDoesNotEndCanBeGivenUpWithEsc) {
  Printing p("one\r\n", kNeverEnds);
  p.printLog();
  ASSERT_TRUE(p.tmux.waitForText(kWaiting)) << p.tmux.screen();
  EXPECT_TRUE(p.tmux.waitForText("Press Esc to give up.")) << p.tmux.screen();
  p.tmux.keys("Escape");
  ASSERT_TRUE(p.tmux.waitForGone(kWaiting)) << p.tmux.screen();
  EXPECT_TRUE(p.spoolerGone());
  EXPECT_EQ(p.tmux.screen().find("Could not print"), std::string::npos) << p.tmux.screen();
  // The program goes on.
  p.tmux.keys("F9");
  EXPECT_TRUE(p.tmux.waitForText("Pencil")) << p.tmux.screen();
  p.tmux.keys("Escape");
  ASSERT_TRUE(p.tmux.waitForGone("Stationery List"));
  p.tmux.keys("M-x");
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(p.tmux.allModes(), p.before);
}

TEST(LongWorkE2E, EveryEndingSignalEndsTheWaitForTheSpooler) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    Printing p("one\r\n", kNeverEnds);
    p.printLog();
    ASSERT_TRUE(p.tmux.waitForText(kWaiting)) << sig << p.tmux.screen();
    kill(p.tmux.programPid(), sig);
    EXPECT_EQ(p.exitCode(), 128 + sig) << "signal " << sig;
    EXPECT_EQ(p.tmux.allModes(), p.before) << "signal " << sig;
    EXPECT_EQ(p.folder.read("QUELBX.DAT"), p.register_) << "signal " << sig;
    EXPECT_TRUE(p.spoolerGone()) << "signal " << sig;
  }
}

TEST(LongWorkE2E, AClosedTerminalEndsTheProgramWhileItWaits) {
  Printing p("one\r\n", kNeverEnds);
  p.printLog();
  ASSERT_TRUE(p.tmux.waitForText(kWaiting)) << p.tmux.screen();
  const int pid = p.tmux.programPid();
  ASSERT_TRUE(p.running(pid));
  p.tmux.tmux("kill-server");  // the terminal goes away
  EXPECT_TRUE(WaitUntil([&] { return !p.running(pid); })) << "the program stays on as an orphan";
  EXPECT_TRUE(p.spoolerGone());
  EXPECT_EQ(p.folder.read("QUELBX.DAT"), p.register_);
}

TEST(LongWorkE2E, NoSpoolerOnThePathSaysSo) {
  Printing p("one\r\n", "", "$PWD/nothing-here");
  p.printLog();
  ASSERT_TRUE(p.tmux.waitForText("No print spooler (lp) was found.")) << p.tmux.screen();
  p.tmux.keys("Enter");
  ASSERT_TRUE(p.tmux.waitForGone("No print spooler")) << p.tmux.screen();
  p.tmux.keys("M-x");
  EXPECT_EQ(p.exitCode(), 0);
}

}  // namespace
}  // namespace e2e
