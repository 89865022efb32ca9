// A log window handled with the mouse, and the screen following the terminal's size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_test.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

// One item, Folder, with its log; the program started in an 80 x 25 pane.
class WindowE2E : public ProgramTest {
 protected:
  void SetUp() override {
    writeRegister({qb::test::MakeRecord("AAAAAAA1.LOG", "Folder", 1)});
    start();
  }
  // Opens the log and gives its window its own size: 72 x 15 with its top left corner at
  // (4, 5).
  void openLogWindow() {
    choose("M-r", "v", "Stationery List");
    tmux->keys("Enter");
    expect("Balance");
    tmux->keys("F5");
    ASSERT_TRUE(cornerAt(4, 5)) << tmux->screen();
  }
  // Waits until the active window's top left corner stands at (x, y).
  bool cornerAt(int x, int y) const {
    return tmux->waitFor([&](const std::string&) {
      const auto rows = tmux->rows();
      return static_cast<int>(rows.size()) > y && CellColumn(rows[y], "╔") == x;
    });
  }
};

TEST_F(WindowE2E, DraggedByItsTitleItMoves) {
  openLogWindow();
  // Three columns right and three rows down.
  tmux->drag(30, 5, 33, 8);
  ASSERT_TRUE(cornerAt(7, 8)) << tmux->screen();
  EXPECT_EQ(CellColumn(tmux->rows()[8], "╗"), 7 + 71) << tmux->screen();
  quit();
}

TEST_F(WindowE2E, DraggedByItsLowerRightCornerItChangesSize) {
  openLogWindow();
  // The corner of 72 x 15 from (4, 5) is at (75, 19): ten columns narrower, two rows lower.
  tmux->drag(75, 19, 65, 21);
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) {
    const auto rows = tmux->rows();
    return CellColumn(rows[5], "╗") == 65 && CellColumn(rows[21], "┘") == 65;
  })) << tmux->screen();
  EXPECT_EQ(CellColumn(tmux->rows()[5], "╔"), 4) << "the top left corner stays";
  // The zoom icon ("[↑]") ends two cells left of the corner.
  EXPECT_EQ(CellColumn(tmux->rows()[5], "[↑]"), 65 - 4) << tmux->screen();
  quit();
}

TEST_F(WindowE2E, TheZoomIconFillsTheDesktopAndTheCloseIconCloses) {
  openLogWindow();
  // "[↑]" ends two cells left of the corner at column 75.
  tmux->click(72, 5);
  ASSERT_TRUE(cornerAt(0, 1)) << tmux->screen();
  tmux->click(3, 1);
  gone("Balance");
  quit();
}

// A fresh folder: an empty register.
class ScreenSizeE2E : public ProgramTest {};

TEST_F(ScreenSizeE2E, TheScreenFollowsTheTerminalsSize) {
  start();
  tmux->tmux("resize-window -x 100 -y 30");
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) {
    const auto rows = tmux->rows();
    return rows.size() >= 30 && rows[29].find("Alt+X Exit") != std::string::npos;
  })) << tmux->screen();
  // The message box is centred on the larger desktop.
  tmux->keys("F9");
  expect("No stationery found");
  const std::vector<std::string> rows = tmux->rows();
  int col = -1, row = -1;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    if (const int c = CellColumn(rows[y], "╔"); c >= 0) col = c, row = y;
  EXPECT_EQ(col, (100 - 40) / 2);
  EXPECT_EQ(row, 1 + (28 - 9) / 2);
  tmux->keys("Enter");
  tmux->tmux("resize-window -x 60 -y 20");
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) {
    const auto r = tmux->rows();
    return r.size() >= 20 && r[19].find("Alt+X Exit") != std::string::npos;
  })) << tmux->screen();
  quit();
}

}  // namespace
}  // namespace e2e
