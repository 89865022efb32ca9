// Two storekeepers on one register: two copies of the program side by side in two panes of one
// terminal, on the same folder, and a copy starting while another desk holds the register.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/program_folder.h"
#include "e2e/program_test.h"
#include "support/record_builder.h"
#include "support/tmux_session.h"
#include "support/wait_until.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string Register() {
  return qb::test::RegisterBytes({qb::test::MakeRecord("AAAAAAA1.LOG", "Pencil", 10),
                                  qb::test::MakeRecord("AAAAAAA2.LOG", "Pen", 4)});
}

std::int16_t QuantityOf(const std::string& dat, std::size_t n) {
  return dat.size() >= (n + 1) * 770 ? qb::test::RecordAt(dat, n).Quantity : -9999;
}

const std::string LogHeader = "Pencil\r\n\r\nheading\r\nrule\r\n";

// A folder with Pencil (10 on hand) and Pen (4), their logs and the palette; the program runs in
// the left pane of a 161 x 25 terminal, a second copy in the right pane, each 80 x 25.
class DesksE2E : public ::testing::Test {
 protected:
  DesksE2E() : tmux(prepare(folder), "./quelbrix", 161, 25) {
    left = tmux.display("#{pane_id}");
    right = tmux.tmux("split-window -h -d -P -F '#{pane_id}' -t " + left + " -c " +
                      folder.path().string() + " ./quelbrix");
    while (!right.empty() && (right.back() == '\n' || right.back() == '\r')) right.pop_back();
  }
  static const fs::path& prepare(ProgramFolder& f) {
    f.write("QUELBX.DAT", Register());
    f.write("AAAAAAA1.LOG", LogHeader);
    f.write("AAAAAAA2.LOG", LogHeader);
    f.copyShippedPalette();
    return f.path();
  }
  std::string screen(const std::string& pane) const {
    return tmux.tmux("capture-pane -p -t " + pane);
  }
  void keys(const std::string& pane, const std::string& k) {
    tmux.tmux("send-keys -t " + pane + " " + k);
  }
  void text(const std::string& pane, const std::string& literal) {
    tmux.tmux("send-keys -t " + pane + " -l '" + literal + "'");
  }
  bool waitFor(const std::string& pane, const std::string& needle, bool gone = false) const {
    return qb::test::WaitUntil(
        [&] { return (screen(pane).find(needle) == std::string::npos) == gone; });
  }
  void expect(const std::string& pane, const std::string& needle) {
    ASSERT_TRUE(waitFor(pane, needle)) << "waiting for \"" << needle << "\" in " << pane << "\n"
                                       << screen(pane);
  }
  void expectGone(const std::string& pane, const std::string& needle) {
    ASSERT_TRUE(waitFor(pane, needle, true))
        << "waiting for \"" << needle << "\" to go in " << pane << "\n"
        << screen(pane);
  }
  // Opens the In dialog on the item whose line is `downs` lines below the first (Pen, then
  // Pencil: the list is sorted).
  void openIn(const std::string& pane, int downs) {
    keys(pane, "F2");
    expect(pane, "Stationery List");
    for (int i = 0; i < downs; ++i) keys(pane, "Down");
    keys(pane, "Enter");
    expect(pane, "Remark");
  }
  void confirm(const std::string& pane, const std::string& quantity, const std::string& remark) {
    text(pane, quantity);
    keys(pane, "Tab");
    text(pane, remark);
    keys(pane, "Enter");
  }

  ProgramFolder folder;
  TmuxSession tmux;
  std::string left, right;
};

TEST_F(DesksE2E, TwoDesksBookInOnTheSameItemAndBothCount) {
  expect(left, "Alt+X Exit");
  expect(right, "Alt+X Exit");
  EXPECT_EQ(screen(right).find("Error"), std::string::npos) << "the second copy starts";
  // Both open In on Pencil while it holds 10, then confirm one after the other.
  openIn(left, 1);
  openIn(right, 1);
  confirm(left, "5", "Left desk");
  expectGone(left, "Remark");
  confirm(right, "5", "Right desk");
  expectGone(right, "Remark");
  EXPECT_EQ(QuantityOf(folder.read("QUELBX.DAT"), 1), 20);
  EXPECT_EQ(folder.read("AAAAAAA1.LOG"), LogHeader + LogLine(Today(), "Left desk", 5, 0, 15) +
                                             "\r\n" + LogLine(Today(), "Right desk", 5, 0, 20) +
                                             "\r\n");
  // Each desk's list shows the register as it is now.
  keys(left, "F9");
  expect(left, "Stationery List");
  expect(left, "Pencil" + std::string(57, ' ') + "20");
  keys(left, "Escape");
  expectGone(left, "Stationery List");
}

TEST_F(DesksE2E, AnItemRemovedAtOneDeskIsNotBookedAtTheOther) {
  expect(left, "Alt+X Exit");
  expect(right, "Alt+X Exit");
  // The right desk opens In on Pencil (item 1); the left desk removes Pencil meanwhile, so Pen
  // moves to number 1.
  openIn(right, 1);
  keys(left, "M-s");
  expect(left, "Remove...");
  keys(left, "r");
  expect(left, "Stationery List");
  keys(left, "Down");
  keys(left, "Enter");
  expect(left, "Are you sure want to delete Pencil?");
  keys(left, "y");
  expectGone(left, "Are you sure");
  const std::string afterRemoval = folder.read("QUELBX.DAT");
  ASSERT_EQ(afterRemoval.size(), 2u * 770);
  EXPECT_EQ(QuantityOf(afterRemoval, 1), 4) << "Pen is item 1 now";
  EXPECT_FALSE(folder.exists("AAAAAAA1.LOG"));

  confirm(right, "5", "Right desk");
  expect(right, "Item was changed at another desk.");
  expect(right, "Nothing done.");
  keys(right, "Enter");
  expectGone(right, "Item was changed");
  EXPECT_EQ(folder.read("QUELBX.DAT"), afterRemoval) << "Pen keeps its 4";
  EXPECT_EQ(folder.read("AAAAAAA2.LOG"), LogHeader);
  EXPECT_FALSE(folder.exists("AAAAAAA1.LOG")) << "no log is made for the removed item";
}

// Holds the register's lock from another process, as a desk busy for long would.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) _exit(1);
      if (::write(ready[1], "x", 1) != 1) _exit(1);
      for (;;) pause();
    }
    char c;
    locked_ = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~LockHolder() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

TEST(DesksStartE2E, ACopyStartingWhileAnotherDeskHoldsTheRegisterSaysSoAndEnds) {
  ProgramFolder folder;
  folder.write("QUELBX.DAT", Register());
  const std::string before = folder.read("QUELBX.DAT");
  LockHolder other(folder.file("QUELBX.LCK"));
  ASSERT_TRUE(other.locked());
  TmuxSession tmux(folder.path(), "./quelbrix");
  ASSERT_TRUE(tmux.waitForText("The register is in use at", std::chrono::seconds(20)))
      << tmux.screen();
  EXPECT_TRUE(tmux.waitForText("desk. Try again.")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Serious error"), std::string::npos);
  tmux.keys("Enter");
  EXPECT_EQ(tmux.waitExit(), 0) << tmux.screen();
  EXPECT_EQ(folder.read("QUELBX.DAT"), before);
}

TEST(DesksStartE2E, AWaitForAnotherDeskShowsItselfAndCanBeGivenUp) {
  ProgramFolder folder;
  folder.copyShippedPalette();
  folder.write("QUELBX.DAT", Register());
  TmuxSession tmux(folder.path(), "./quelbrix");
  ASSERT_TRUE(tmux.waitForText("Quelbrix")) << tmux.screen();
  auto other = std::make_unique<LockHolder>(folder.file("QUELBX.LCK"));
  ASSERT_TRUE(other->locked());
  tmux.keys("F9");
  ASSERT_TRUE(tmux.waitForText("Waiting for another desk to finish with the register..."))
      << tmux.screen();
  EXPECT_TRUE(tmux.waitForText("Press Esc to give up.")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitForGone("Waiting for another desk")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Stationery List"), std::string::npos) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Error"), std::string::npos) << "given up: no message\n"
                                                            << tmux.screen();
  // Once the other desk is done, the same key lists the items.
  other.reset();
  tmux.keys("F9");
  ASSERT_TRUE(tmux.waitForText("Stationery List")) << tmux.screen();
  tmux.keys("Escape");
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0) << tmux.screen();
}

}  // namespace
}  // namespace e2e
