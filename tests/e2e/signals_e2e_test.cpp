// The ends of the program from outside: a crash signal, a stop and a continue. After each the
// pane's modes are as before the start and the register is whole.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "e2e/program_folder.h"
#include "support/record_builder.h"
#include "support/tmux_session.h"
#include "support/wait_until.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

bool WaitForModes(const TmuxSession& t, const std::string& want) {
  return qb::test::WaitUntil([&] { return t.modes() == want; });
}

// A folder with a register and the shipped palette, and the program started in a pane.
struct Program {
  ProgramFolder folder;
  std::string register_;
  TmuxSession tmux;
  std::string before;
  explicit Program(const std::string& registerBytes)
      : register_(registerBytes),
        tmux(prepare(folder, registerBytes), "sleep 0.3; ./quelbrix; echo $? >.code; sleep 60") {
    before = tmux.allModes();  // the fresh pane, before the program switched anything
  }
  // The program's exit code (-1 on time-out). The pane lives on after it, so its modes are
  // those the program left (a dead pane shows its cursor hidden whatever came before).
  int waitExit() const { return WaitForExitCode(folder.path() / ".code"); }
  static const fs::path& prepare(ProgramFolder& f, const std::string& bytes) {
    f.write("QUELBX.DAT", bytes);
    f.copyShippedPalette();
    return f.path();
  }
};

// Record 0 and one item, "Pencil", 7 on hand.
std::string OneItemRegister() {
  return qb::test::RegisterBytes({qb::test::MakeRecord("AAAAAAA1.LOG", "Pencil", 7)});
}

TEST(SignalsE2E, ACrashSignalFromOutsideRestoresTheTerminal) {
  Program r(OneItemRegister());
  ASSERT_TRUE(r.tmux.waitForText("Quelbrix")) << r.tmux.screen();
  EXPECT_EQ(r.tmux.modes(), "1 1") << "the program switched the alternate screen and mouse on";
  const int pid = r.tmux.programPid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGSEGV);
  EXPECT_EQ(r.waitExit(), 128 + SIGSEGV) << r.tmux.screen();
  EXPECT_EQ(r.tmux.allModes(), r.before);
  EXPECT_EQ(r.folder.read("QUELBX.DAT"), r.register_);
}

TEST(SignalsE2E, EveryEndingSignalLeavesTheModesAsTheyWere) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    Program r(OneItemRegister());
    ASSERT_TRUE(r.tmux.waitForText("Quelbrix")) << r.tmux.screen();
    const int pid = r.tmux.programPid();
    ASSERT_GT(pid, 0);
    kill(pid, sig);
    EXPECT_EQ(r.waitExit(), 0) << "signal " << sig;
    EXPECT_EQ(r.tmux.allModes(), r.before) << "signal " << sig;
    EXPECT_EQ(r.folder.read("QUELBX.DAT"), r.register_) << "signal " << sig;
  }
}

TEST(SignalsE2E, AStopRestoresTheTerminalAndContinueRepaints) {
  Program r(OneItemRegister());
  ASSERT_TRUE(r.tmux.waitForText("Quelbrix")) << r.tmux.screen();
  const int pid = r.tmux.programPid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTSTP);
  EXPECT_TRUE(WaitForModes(r.tmux, "0 0")) << r.tmux.modes();
  EXPECT_EQ(r.tmux.allModes(), r.before);
  kill(pid, SIGCONT);
  EXPECT_TRUE(WaitForModes(r.tmux, "1 1")) << r.tmux.modes();
  ASSERT_TRUE(r.tmux.waitForText("Alt+X Exit")) << r.tmux.screen();
  // Still working: the item list opens.
  r.tmux.keys("F9");
  EXPECT_TRUE(r.tmux.waitForText("Pencil")) << r.tmux.screen();
  r.tmux.keys("Escape");
  ASSERT_TRUE(r.tmux.waitForGone("Pencil")) << r.tmux.screen();
  r.tmux.keys("M-x");
  EXPECT_EQ(r.waitExit(), 0);
  EXPECT_EQ(r.tmux.allModes(), r.before);
}

}  // namespace
}  // namespace e2e
