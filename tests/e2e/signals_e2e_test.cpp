// The ends of the program from outside: a crash signal, the ending signals (each with its own
// exit status, so a script tells a kill from an Exit), a stop and a continue. After each the
// pane's modes are as before the start and the register is whole.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "e2e/program_test.h"
#include "support/record_builder.h"
#include "support/wait_until.h"

namespace e2e {
namespace {

// One item, "Pencil", 7 on hand; the program launched in a pane that outlives it, `before`
// the fresh pane's modes.
class SignalsE2E : public ProgramTest {
 protected:
  void SetUp() override {
    folder.write("QUELBX.DAT", register_);
    launchKept();
    before_ = tmux->allModes();
    expect("Alt+X Exit");
  }
  bool modesBecome(const std::string& want) const {
    return qb::test::WaitUntil([&] { return tmux->modes() == want; });
  }
  // Sends `sig` to the program.
  void signal(int sig) const {
    const int pid = tmux->programPid();
    ASSERT_GT(pid, 0);
    kill(pid, sig);
  }

  const std::string register_ =
      qb::test::RegisterBytes({qb::test::MakeRecord("AAAAAAA1.LOG", "Pencil", 7)});
  std::string before_;
};

TEST_F(SignalsE2E, ACrashSignalFromOutsideRestoresTheTerminal) {
  EXPECT_EQ(tmux->modes(), "1 1") << "the program switched the alternate screen and mouse on";
  signal(SIGSEGV);
  EXPECT_EQ(keptExit(), 128 + SIGSEGV) << tmux->screen();
  EXPECT_EQ(tmux->allModes(), before_);
  EXPECT_EQ(folder.read("QUELBX.DAT"), register_);
}

class EndingSignalE2E : public SignalsE2E, public testing::WithParamInterface<int> {};

TEST_P(EndingSignalE2E, EndsWith128PlusTheSignalAndLeavesTheModesAsTheyWere) {
  signal(GetParam());
  EXPECT_EQ(keptExit(), 128 + GetParam()) << "143 for SIGTERM, 129 for SIGHUP, 130 for SIGINT";
  EXPECT_EQ(tmux->allModes(), before_);
  EXPECT_EQ(folder.read("QUELBX.DAT"), register_);
}

std::string SignalName(const testing::TestParamInfo<int>& signal) {
  return sigabbrev_np(signal.param);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalE2E, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         SignalName);

TEST_F(SignalsE2E, AStopRestoresTheTerminalAndContinueRepaints) {
  signal(SIGTSTP);
  EXPECT_TRUE(modesBecome("0 0")) << tmux->modes();
  EXPECT_EQ(tmux->allModes(), before_);
  signal(SIGCONT);
  EXPECT_TRUE(modesBecome("1 1")) << tmux->modes();
  expect("Alt+X Exit");
  // Still working: the item list opens.
  tmux->keys("F9");
  expect("Pencil");
  tmux->keys("Escape");
  gone("Pencil");
  tmux->keys("M-x");
  EXPECT_EQ(keptExit(), 0);
  EXPECT_EQ(tmux->allModes(), before_);
}

}  // namespace
}  // namespace e2e
