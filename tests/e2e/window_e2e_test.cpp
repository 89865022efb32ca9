// A log window handled with the mouse, keeping its place through a zoom and a resize, on a log
// without line ends, and the screen following the terminal's size.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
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

// One item whose log has 40 lines (line n from 6 on: "Delivery n-5"), opened whole.
class LogPlaceE2E : public ProgramTest {
 protected:
  void SetUp() override {
    writeRegister({qb::test::MakeRecord("AAAAAAA1.LOG", "Folder", 36)});
    std::string log = NewLog("Folder", 1, "05/03/2024");
    for (int k = 1; k <= 35; ++k)
      log += LogLine("05/03/2024", "Delivery " + std::to_string(k), 1, 0, 1 + k) + "\r\n";
    folder.write("AAAAAAA1.LOG", log);
    start();
    choose("M-r", "v", "Stationery List");
    tmux->keys("Enter");
    expect("Balance");
  }
  // True once screen row `y` shows movement `k` and row `last` movement `lastK`.
  bool shows(int y, int k, int last, int lastK) const {
    return tmux->waitFor([&](const std::string&) {
      const auto rows = tmux->rows();
      auto has = [&](int row, int n) {
        return static_cast<int>(rows.size()) > row &&
               rows[row].find("Delivery " + std::to_string(n) + " ") != std::string::npos;
      };
      return has(y, k) && has(last, lastK);
    });
  }
};

TEST_F(LogPlaceE2E, AZoomAndAResizeKeepTheTopLineWithinTheRange) {
  // Zoomed, 21 rows from screen row 2: Ctrl+PgDn shows lines 20 to 40.
  tmux->keys("C-NPage");
  ASSERT_TRUE(shows(2, 15, 22, 35)) << tmux->screen();
  // F5: 13 rows from screen row 6, the same top line.
  tmux->keys("F5");
  ASSERT_TRUE(shows(6, 15, 18, 27)) << tmux->screen();
  // A taller terminal, then F5: 26 rows, of which the offset 19 would leave five empty; moved
  // up so the last line is on the bottom row.
  tmux->tmux("resize-window -x 80 -y 30");
  tmux->keys("F5");
  ASSERT_TRUE(shows(2, 10, 27, 35)) << tmux->screen();
  // Back to 80 x 25: the offset (14) kept, the last lines below the window.
  tmux->tmux("resize-window -x 80 -y 25");
  ASSERT_TRUE(shows(2, 10, 22, 30)) << tmux->screen();
  quit();
}

// A log of 10 GiB without a line end (a sparse file): the window opens and takes keys while its
// count goes on, and closes.
class LinelessLogE2E : public ProgramTest {};

TEST_F(LinelessLogE2E, OpensAndAnswersKeysWhileItsCountGoesOn) {
  writeRegister({qb::test::MakeRecord("AAAAAAA1.LOG", "Folder", 1)});
  std::filesystem::resize_file(folder.path() / "AAAAAAA1.LOG", std::uintmax_t{10} << 30);
  start();
  choose("M-r", "v", "Stationery List");
  tmux->keys("Enter");
  expect("AAAAAAA1.LOG ");
  auto cornerAt = [&](int x, int y) {
    return tmux->waitFor([&](const std::string&) {
      const auto rows = tmux->rows();
      return static_cast<int>(rows.size()) > y && CellColumn(rows[y], "╔") == x;
    });
  };
  tmux->keys("F5");
  ASSERT_TRUE(cornerAt(4, 5)) << tmux->screen();
  tmux->keys("End");
  tmux->keys("C-NPage");
  tmux->keys("F5");
  ASSERT_TRUE(cornerAt(0, 1)) << tmux->screen();
  tmux->keys("M-F3");
  gone("AAAAAAA1.LOG ");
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
