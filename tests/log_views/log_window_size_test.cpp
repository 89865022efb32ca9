// A zoom or a resize of a log window keeps its place: the top line stays the top line, moved up
// only as far as the new size leaves rows empty below the last line, whether or not the last
// line was on screen before. Logs shorter than one screen, exactly one screen and longer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "log_views/log_viewer.h"
#include "log_views/log_window.h"
#include "log_views/view_log.h"
#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "logs/text_line_reader.h"
#include "support/file_bytes.h"
#include "support/recording_reporter.h"
#include "support/screen_compare.h"
#include "support/temp_folder.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/status_line.h"

namespace qb {
namespace {

using tui::Rect;

// A log as the program writes it: its four header lines, then movements up to `lines` lines.
std::string ItemLog(int lines) {
  std::string bytes = LogHeader("Pen");
  for (int k = 1; k <= lines - 4; ++k) {
    MovementEntry = {static_cast<std::int16_t>(k), "Delivery " + std::to_string(k), "05/03/2024",
                     static_cast<std::int16_t>(10 + k)};
    bytes += FormatLogLine(MovementEntry, Direction::In) + "\r\n";
  }
  return bytes;
}

class LogWindowSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<tui::StatusItem> items = {{"", tui::kbF5, tui::cmZoom},
                                          {"", tui::kbAltF3, tui::cmClose}};
    app.setStatusLine(std::make_unique<tui::StatusLine>(
        Rect{0, 24, 80, 25}, std::vector<tui::StatusDef>{{0, 0xFFFF, items}}));
  }
  LogViewer* Open(const std::string& bytes) {
    test::WriteBytes(path_, bytes);
    ViewLog(app, path_);
    return dynamic_cast<LogWindow*>(app.desktop()->activeWindow())->viewer();
  }
  // A key as the loop would give it: F5 is the status line's zoom command.
  void Press(tui::KeyCode key) {
    tui::Event e = key == tui::kbF5 ? tui::command(tui::cmZoom) : tui::keyDown(key);
    app.handleEvent(e);
    app.drawScreen();
  }
  // The texts of the lines the viewer shows.
  static std::vector<std::string> Shown(const LogViewer* v) {
    std::vector<std::string> texts;
    for (const IndexedLine& l : v->rows()) texts.push_back(l.text);
    return texts;
  }

  test::TempFolder folder_{"qb_logsize"};
  const std::string path_ = folder_.file("ABCDEFGH.LOG");
  tui::HeadlessDriver driver{80, 25};
  tui::Application app{driver};
  RecordingReporter reports;
};

TEST_F(LogWindowSizeTest, AZoomKeepsTheOffsetWithinTheNewRange) {
  // Zoomed the viewer has 21 rows, unzoomed 13.
  const struct {
    const char* name;
    int lines;
    std::vector<tui::KeyCode> before;  // keys before the zoom that is checked
    int offset;                        // the offset those keys lead to
    int after;                         // and the one the zoom leaves
  } cases[] = {
      {"shorter than a screen, opened whole", 18, {}, 0, 0},
      {"exactly one screen, opened whole", 21, {}, 0, 0},
      {"exactly one screen, after Ctrl+PgDn", 21, {tui::kbCtrlPgDn}, 0, 0},
      {"longer, after Ctrl+PgDn", 40, {tui::kbCtrlPgDn}, 19, 19},
      {"longer, after PgDn", 40, {tui::kbPgDn}, 19, 19},
      {"longer, a line down", 40, {tui::kbDown}, 1, 1},
      {"longer, unzoomed, after Ctrl+PgDn, zoomed", 40, {tui::kbF5, tui::kbCtrlPgDn}, 27, 19},
      {"longer, unzoomed, a page down, zoomed", 40, {tui::kbF5, tui::kbPgDn}, 12, 12},
      {"shorter, unzoomed, after Ctrl+PgDn, zoomed", 18, {tui::kbF5, tui::kbCtrlPgDn}, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = ItemLog(c.lines);
    const std::vector<std::string> lines = SplitTextLines(bytes);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.lines));
    LogViewer* v = Open(bytes);
    for (tui::KeyCode k : c.before) Press(k);
    EXPECT_EQ(v->delta.y, c.offset);
    Press(tui::kbF5);
    const int after = v->delta.y;
    const int rows = v->height();
    const std::vector<std::string> shown = Shown(v);
    Press(tui::kbF5);
    const int afterBack = v->delta.y;
    app.desktop()->destroy(app.desktop()->activeWindow());
    EXPECT_EQ(after, c.after);
    const std::vector<std::string> want(lines.begin() + after,
                                        lines.begin() + std::min<int>(c.lines, after + rows));
    EXPECT_EQ(shown, want);
    // Back to the other size: the offset of the zoom kept, within that size's range.
    EXPECT_EQ(afterBack, std::min(after, std::max(0, c.lines - (rows == 21 ? 13 : 21))));
  }
  EXPECT_TRUE(reports.messages.empty());
}

// The window after F5 on the screen, below its title row (which holds the temporary path).
TEST_F(LogWindowSizeTest, F5OnAShortLogOpenedWholeKeepsItsTitleAndHeadings) {
  Open(ItemLog(18));
  driver.push(tui::keyDown(tui::kbF5));
  app.run();
  tui::expectScreen(driver, tui::Rows{6, 21}, R"(
░░░░║                                   Pen                                ▲░░░░
░░░░║                                                                      ■░░░░
░░░░║Date          Description                        In         Out     Ba▒░░░░
░░░░║----------------------------------------------------------------------▒░░░░
░░░░║05/03/2024    Delivery 1                          1                   ▒░░░░
░░░░║05/03/2024    Delivery 2                          2                   ▒░░░░
░░░░║05/03/2024    Delivery 3                          3                   ▒░░░░
░░░░║05/03/2024    Delivery 4                          4                   ▒░░░░
░░░░║05/03/2024    Delivery 5                          5                   ▒░░░░
░░░░║05/03/2024    Delivery 6                          6                   ▒░░░░
░░░░║05/03/2024    Delivery 7                          7                   ▒░░░░
░░░░║05/03/2024    Delivery 8                          8                   ▒░░░░
░░░░║05/03/2024    Delivery 9                          9                   ▼░░░░
░░░░╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
)");
}

TEST_F(LogWindowSizeTest, F5AfterCtrlPgDnOnALongerLogShowsTheLinesFromTheSameOffset) {
  Open(ItemLog(40));
  driver.push(tui::keyDown(tui::kbCtrlPgDn)).push(tui::keyDown(tui::kbF5));
  app.run();
  // Offset 19: lines 20 to 32 (movements 16 to 28), the thumb at 19 of 0..27.
  tui::expectScreen(driver, tui::Rows{6, 21}, R"(
░░░░║05/03/2024    Delivery 16                        16                   ▲░░░░
░░░░║05/03/2024    Delivery 17                        17                   ▒░░░░
░░░░║05/03/2024    Delivery 18                        18                   ▒░░░░
░░░░║05/03/2024    Delivery 19                        19                   ▒░░░░
░░░░║05/03/2024    Delivery 20                        20                   ▒░░░░
░░░░║05/03/2024    Delivery 21                        21                   ▒░░░░
░░░░║05/03/2024    Delivery 22                        22                   ▒░░░░
░░░░║05/03/2024    Delivery 23                        23                   ▒░░░░
░░░░║05/03/2024    Delivery 24                        24                   ■░░░░
░░░░║05/03/2024    Delivery 25                        25                   ▒░░░░
░░░░║05/03/2024    Delivery 26                        26                   ▒░░░░
░░░░║05/03/2024    Delivery 27                        27                   ▒░░░░
░░░░║05/03/2024    Delivery 28                        28                   ▼░░░░
░░░░╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
)");
}

TEST_F(LogWindowSizeTest, AScreenResizeKeepsTheOffsetWithinTheNewRange) {
  LogViewer* v = Open(ItemLog(40));
  std::vector<int> offsets;
  std::vector<std::string> first, last;
  auto look = [&] {
    offsets.push_back(v->delta.y);
    first.push_back(v->rows().front().text);
    last.push_back(v->rows().back().text);
  };
  // Zoomed: 21 rows at 80 x 25, 26 at 80 x 30, 15 at 80 x 20 (where a row says the screen is
  // too low).
  driver.push(tui::keyDown(tui::kbCtrlPgDn))
      .then(look)
      .resizeTo(80, 30)
      .then(look)
      .resizeTo(80, 25)
      .then(look)
      .resizeTo(80, 20)
      .then(look);
  app.run();
  const std::vector<std::string> lines = SplitTextLines(ItemLog(40));
  EXPECT_EQ(offsets, (std::vector<int>{19, 14, 14, 14}));
  EXPECT_EQ(first, (std::vector<std::string>{lines[19], lines[14], lines[14], lines[14]}));
  EXPECT_EQ(last, (std::vector<std::string>{lines[39], lines[39], lines[34], lines[28]}));
}

TEST_F(LogWindowSizeTest, OnlyAWindowShowingTheLastLineFollowsAnAppend) {
  const struct {
    const char* name;
    int lines;
    std::vector<tui::KeyCode> keys;
    int top;  // the top line once 5 lines are appended
  } cases[] = {
      {"short, opened whole", 18, {}, 2},  // 23 lines in 21 rows: the last on the bottom row
      {"short, opened whole, then F5", 18, {tui::kbF5}, 0},
      {"longer, Ctrl+PgDn", 40, {tui::kbCtrlPgDn}, 24},
      {"longer, Ctrl+PgDn, then F5", 40, {tui::kbCtrlPgDn, tui::kbF5}, 19},
      {"longer, Ctrl+PgDn, F5, F5", 40, {tui::kbCtrlPgDn, tui::kbF5, tui::kbF5}, 24},
      {"longer, F5, Ctrl+PgDn", 40, {tui::kbF5, tui::kbCtrlPgDn}, 32},
      {"longer, F5, Ctrl+PgDn, F5", 40, {tui::kbF5, tui::kbCtrlPgDn, tui::kbF5}, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogViewer* v = Open(ItemLog(c.lines));
    for (tui::KeyCode k : c.keys) Press(k);
    const std::vector<std::string> lines = SplitTextLines(ItemLog(c.lines + 5));
    test::WriteBytes(path_, ItemLog(c.lines + 5));
    v->followFile();
    app.drawScreen();
    EXPECT_EQ(v->delta.y, c.top);
    EXPECT_EQ(Shown(v), std::vector<std::string>(
                            lines.begin() + c.top,
                            lines.begin() + std::min<int>(c.lines + 5, c.top + v->height())));
    app.desktop()->destroy(app.desktop()->activeWindow());
  }
}

}  // namespace
}  // namespace qb
