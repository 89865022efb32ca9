// A log window handled with the mouse, and the screen following the terminal's size.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/program_folder.h"
#include "support/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class WindowE2E : public ::testing::Test {
 protected:
  WindowE2E() : tmux(prepare(folder).path(), "./quelbrix") {}
  static ProgramFolder& prepare(ProgramFolder& f) {
    f.copyShippedPalette();
    return f;
  }
  void expectScreen(const std::string& text) {
    ASSERT_TRUE(tmux.waitForText(text)) << "waiting for \"" << text << "\"\n" << tmux.screen();
  }
  // Waits until the active window's top-left corner stands at (x, y).
  bool cornerAt(int x, int y) {
    return tmux.waitFor([&](const std::string&) {
      auto rows = tmux.rows();
      return static_cast<int>(rows.size()) > y && CellColumn(rows[y], "╔") == x;
    });
  }
  ProgramFolder folder;
  TmuxSession tmux;
  std::vector<std::string> rows_;
};

TEST_F(WindowE2E, MovedByTheTitleSizedByTheCornerClosedByTheIcon) {
  expectScreen("Quelbrix");
  tmux.keys("M-s");
  expectScreen("Add...");
  tmux.keys("a");
  expectScreen("Press <Tab>");
  tmux.text("Folder");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForGone("Press <Tab>"));
  tmux.keys("M-r");
  expectScreen("View Log...");
  tmux.keys("v");
  expectScreen("Stationery List");
  tmux.keys("Enter");
  expectScreen("Balance");
  tmux.keys("F5");
  ASSERT_TRUE(cornerAt(4, 5)) << tmux.screen();

  // Drag the title row three columns right and three rows down.
  tmux.drag(30, 5, 33, 8);
  ASSERT_TRUE(cornerAt(7, 8)) << tmux.screen();
  // The lower right corner (72 x 15 from (7, 8)) is at (78, 22): make it 10 narrower.
  tmux.drag(78, 22, 68, 22);
  ASSERT_TRUE(tmux.waitFor([&](const std::string&) {
    auto rows = tmux.rows();
    return CellColumn(rows[8], "╗") == 68;
  })) << tmux.screen();
  // The zoom icon ("[↑]" ending two cells left of the corner) fills the desktop again, and
  // the close icon closes the window.
  EXPECT_EQ(CellColumn(tmux.rows()[8], "[↑]"), 68 - 4) << tmux.screen();
  tmux.click(65, 8);
  ASSERT_TRUE(cornerAt(0, 1)) << tmux.screen();
  tmux.click(3, 1);
  ASSERT_TRUE(tmux.waitForGone("Balance")) << tmux.screen();
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
}

TEST_F(WindowE2E, TheScreenFollowsTheTerminalsSize) {
  expectScreen("Quelbrix");
  tmux.tmux("resize-window -x 100 -y 30");
  ASSERT_TRUE(tmux.waitFor([&](const std::string&) {
    auto rows = tmux.rows();
    return rows.size() >= 30 && rows[29].find("Alt+X Exit") != std::string::npos;
  })) << tmux.screen();
  tmux.keys("F9");
  // An empty register: the message box is centred on the larger desktop.
  expectScreen("No stationery found");
  rows_ = tmux.rows();
  int col = -1, row = -1;
  for (int y = 0; y < static_cast<int>(rows_.size()); ++y)
    if (int c = CellColumn(rows_[y], "╔"); c >= 0) col = c, row = y;
  EXPECT_EQ(col, (100 - 40) / 2);
  EXPECT_EQ(row, 1 + (28 - 9) / 2);
  tmux.keys("Enter");
  tmux.tmux("resize-window -x 60 -y 20");
  ASSERT_TRUE(tmux.waitFor([&](const std::string&) {
    auto rows = tmux.rows();
    return rows.size() >= 20 && rows[19].find("Alt+X Exit") != std::string::npos;
  })) << tmux.screen();
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
}

}  // namespace
}  // namespace e2e
