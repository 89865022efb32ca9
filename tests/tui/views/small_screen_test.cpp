// Screens smaller than the layouts need: a line says so while it lasts, and menus move up to
// stay on screen.

#include <gtest/gtest.h>

#include <memory>

#include "support/screen_compare.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/menu_bar.h"
#include "tui/views/size_notice.h"
#include "tui/views/status_line.h"

namespace tui {
namespace {

// Runs a whole application on a headless screen smaller than 80 x 25 and compares what is drawn.
// The tests queue resizes, keys and checks on the driver, and app.run() then plays them in that
// order, so a check sees the screen as the steps before it left it. The size line takes the row
// above the status line and shortens the desktop by one row, while an open menu is drawn over
// both.
std::vector<MenuItem> StationeryMenu() {
  return {MenuItem::sub("~S~tationery", {
                                            MenuItem::item("~A~dd...", 1003),
                                            MenuItem::item("~E~dit...", 1004),
                                            MenuItem::item("~R~emove...", 1005),
                                            MenuItem::item("~V~iew...", 1008, kbF9, "F9"),
                                            MenuItem::item("~C~olours...", 1011),
                                            MenuItem::separator(),
                                            MenuItem::item("About...", 1002, kbF1, "F1"),
                                            MenuItem::item("E~x~it", cmQuit, kbAltX, "Alt+X"),
                                        })};
}

struct SmallScreen : ::testing::Test {
  explicit SmallScreen(int w = 80, int h = 25) : driver(w, h), app(driver) {
    app.setStatusLine(std::make_unique<StatusLine>(
        Rect{0, h - 1, w, h},
        std::vector<StatusDef>{{0, 0xFFFF, {{"~Alt+X~ Exit", kbAltX, cmQuit}}}}));
    app.setMenuBar(std::make_unique<MenuBar>(Rect{0, 0, w, 1}, StationeryMenu()));
  }
  // The driver is declared before the application, which holds on to it: members are built in this
  // order and destroyed in reverse.
  HeadlessDriver driver;
  Application app;
};

TEST_F(SmallScreen, ALineNamesTheSizeWhileTheScreenIsTooSmall) {
  struct {
    int w, h;
    const char* notice;  // the row above the status line, "" when there is none
  } steps[] = {
      {60, 15, " Screen 60 x 15, needs 80 x 25"},
      {80, 24, " Screen 80 x 24, needs 80 x 25"},
      {79, 40, " Screen 79 x 40, needs 80 x 25"},
      {80, 25, ""},
      {120, 40, ""},
  };
  for (const auto& s : steps) {
    // The check runs later, inside app.run(), and refers to this step, so the steps array has to
    // outlive the run.
    driver.resizeTo(s.w, s.h).then([&] {
      const CellBuffer& screen = driver.screen();
      const bool shown = *s.notice != 0;
      // rfind from position 0 tests for a prefix. An empty notice matches any row, so for those
      // sizes the desktop's height shows that the line has gone.
      EXPECT_EQ(screen.rowText(s.h - 2).rfind(s.notice, 0), 0u) << s.w << " x " << s.h;
      // The rectangle holds corners, not a size: at 60 x 15 it ends at row 13, which leaves 12
      // rows; at 80 x 25 it ends at 24, which leaves 23.
      EXPECT_EQ(app.desktop()->bounds(), (Rect{0, 1, s.w, s.h - (shown ? 2 : 1)}))
          << s.w << " x " << s.h;
      EXPECT_EQ(screen.rowText(s.h - 1).rfind(" Alt+X Exit", 0), 0u) << "the status line stays";
    });
  }
  app.run();
}

TEST(SizeNotice, ShortensItsTextToTheWidth) {
  // The forms are 28, 24, 17 and 12 characters long, and the longest that fits is taken: 27
  // columns are one short of the first. At 5 columns none fits and the shortest comes back whole.
  struct {
    int width;
    const char* text;
  } cases[] = {
      {79, "Screen 78 x 9, needs 80 x 25"},
      {28, "Screen 78 x 9, needs 80 x 25"},
      {27, "Screen 78x9, needs 80x25"},
      {23, "78x9, needs 80x25"},
      {16, "78x9 < 80x25"},
      {5, "78x9 < 80x25"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SizeNotice::text({78, 9}, {80, 25}, c.width), c.text) << c.width;
}

struct TinyScreen : SmallScreen {
  TinyScreen() : SmallScreen(20, 9) {}
};

TEST_F(TinyScreen, AMenuTallerThanTheRoomBelowTheBarMovesUp) {
  // The menu has 10 rows; below the bar there are 8.
  driver.push(keyDown(kbAltS)).then([&] {
    // Ten rows do not fit on nine either, so the menu starts at row 0, over the menu bar, and only
    // its bottom frame is lost. The 25 beside it is the end of the size line, which the menu
    // covers up to column 15.
    expectScreen(driver, R"(
┌──────────────┐
│ Add...       │░░░░
│ Edit...      │░░░░
│ Remove...    │░░░░
│ View...   F9 │░░░░
│ Colours...   │░░░░
├──────────────┤░░░░
│ About...  F1 │25
│ Exit   Alt+X │
)");
  });
  driver.push(keyDown(kbEsc)).push(keyDown(kbEsc));
  app.run();
}

// The line comes in under whatever was open: a menu open at the shrink keeps its place on top.
TEST_F(SmallScreen, AMenuOpenWhenTheScreenShrinksStaysOverTheSizeLine) {
  driver.push(keyDown(kbAltS)).resizeTo(20, 9).then([&] {
    // The menu keeps its top at row 1, so here Exit and the bottom frame fall below the screen.
    expectScreen(driver, R"(
 Stationery
┌──────────────┐░░░░
│ Add...       │░░░░
│ Edit...      │░░░░
│ Remove...    │░░░░
│ View...   F9 │░░░░
│ Colours...   │░░░░
├──────────────┤25
│ About...  F1 │
)");
  });
  driver.push(keyDown(kbEsc)).push(keyDown(kbEsc));
  app.run();
}

}  // namespace
}  // namespace tui
