// The log window on a headless 80 x 25 screen: geometry when zoomed and unzoomed, scroll
// ranges, the scrolling keys, the line rules as shown, colours, several windows, closing,
// the open failures, and a log long enough that its pass runs in slices while the window is
// shown and scrolled.

#include "log_views/log_viewer.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "log_views/log_window.h"
#include "log_views/view_log.h"
#include "log_views/viewer_pacing.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/temp_folder.h"
#include "sys/os.h"
#include "sys/posix_os.h"
#include "sys/reporter.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/standard_palettes.h"
#include "tui/views/status_line.h"

namespace qb {
namespace {

using tui::Rect;

// Line k (from 1) of a generated log: 75 columns, "L001" then letters by column, so every
// column of every line can be told apart.
std::string NumberedLine(int k) {
  std::string s = "L" + std::string(k < 10 ? "00" : k < 100 ? "0" : "") + std::to_string(k);
  while (s.size() < 75) s += static_cast<char>('a' + s.size() % 26);
  return s;
}

std::string NumberedLog(int lines) {
  std::string bytes;
  for (int k = 1; k <= lines; ++k) bytes += NumberedLine(k) + "\r\n";
  return bytes;
}

// `text` from column `from`, cut or padded with blanks to `width`.
std::string Slice(std::string_view text, std::size_t from, std::size_t width) {
  std::string s(from < text.size() ? text.substr(from, width) : "");
  s.resize(width, ' ');
  return s;
}

struct Range {
  int min, max;
  bool operator==(const Range&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Range& r) {
  return os << r.min << ".." << r.max;
}

class LogViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window keys of the program's status line, without texts.
    std::vector<tui::StatusItem> items = {{"", tui::kbF5, tui::cmZoom},
                                          {"", tui::kbF6, tui::cmNext},
                                          {"", tui::kbAltF3, tui::cmClose},
                                          {"", tui::kbAltX, tui::cmQuit}};
    app.setStatusLine(std::make_unique<tui::StatusLine>(
        Rect{0, 24, 80, 25}, std::vector<tui::StatusDef>{{0, 0xFFFF, items}}));
  }
  std::string WriteLog(const std::string& name, const std::string& bytes) {
    folder_.write(name, bytes);
    return folder_.file(name);
  }
  LogWindow* Active() const { return dynamic_cast<LogWindow*>(app.desktop()->activeWindow()); }
  int WindowCount() const {
    int n = 0;
    for (const auto& c : app.desktop()->children())
      n += dynamic_cast<LogWindow*>(c.get()) != nullptr;
    return n;
  }
  // Screen row y from column x, `width` cells, as bytes.
  std::string Cells(int x, int y, int width) const {
    return app.screen().rowBytes(y).substr(static_cast<size_t>(x), static_cast<size_t>(width));
  }
  // The viewer's rows as shown on the screen.
  std::vector<std::string> ViewerRows() const {
    const LogViewer* v = Active()->viewer();
    const tui::Point at = v->makeGlobal({0, 0});
    std::vector<std::string> rows;
    for (int r = 0; r < v->height(); ++r) rows.push_back(Cells(at.x, at.y + r, v->width()));
    return rows;
  }
  // The rows a viewer `width` x `height` shows of `lines` from offset (dx, dy).
  static std::vector<std::string> Expected(const std::vector<std::string>& lines, int dx, int dy,
                                           int width, int height) {
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
      const std::size_t i = static_cast<std::size_t>(dy + r);
      rows.push_back(Slice(i < lines.size() ? lines[i] : "", dx, width));
    }
    return rows;
  }
  static Range RangeOf(const tui::ScrollBar* b) { return {b->minValue(), b->maxValue()}; }

  test::TempFolder folder_{"qb_logview"};
  const std::string dir_ = folder_.path().string();
  tui::HeadlessDriver driver{80, 25};
  tui::Application app{driver};
  RecordingReporter reports;
};

TEST_F(LogViewTest, FillsTheDesktopAndF5BringsBackTheCentredSize) {
  const std::string path = WriteLog("AAAAAAAA.LOG", NumberedLog(30));
  ViewLog(app, path);
  ASSERT_NE(Active(), nullptr);
  EXPECT_TRUE(reports.messages.empty());
  LogWindow* w = Active();
  LogViewer* v = w->viewer();
  EXPECT_EQ(w->title(), path);
  EXPECT_EQ(w->number(), 0);
  EXPECT_EQ(w->bounds(), (Rect{0, 0, 80, 23}));
  EXPECT_EQ(v->bounds(), (Rect{1, 1, 79, 22}));
  EXPECT_EQ(v->growMode, tui::gfGrowHiX | tui::gfGrowHiY);
  EXPECT_EQ(w->current(), v);
  EXPECT_EQ(v->limit, (tui::Point{75, 30}));
  EXPECT_EQ(RangeOf(v->hScrollBar()), (Range{0, 0}));
  EXPECT_EQ(RangeOf(v->vScrollBar()), (Range{0, 9}));
  EXPECT_EQ(v->vScrollBar()->pageStep(), 20);

  std::vector<std::vector<std::string>> shown;
  Rect unzoomed, zoomedAgain;
  driver.then([&] { shown.push_back(ViewerRows()); })
      .push(tui::keyDown(tui::kbF5))
      .then([&] {
        unzoomed = w->bounds();
        EXPECT_EQ(v->size(), (tui::Point{70, 13}));
        EXPECT_EQ(RangeOf(v->hScrollBar()), (Range{0, 5}));
        EXPECT_EQ(RangeOf(v->vScrollBar()), (Range{0, 17}));
        EXPECT_EQ(v->hScrollBar()->pageStep(), 69);
        shown.push_back(ViewerRows());
      })
      .push(tui::keyDown(tui::kbF5))
      .then([&] { zoomedAgain = w->bounds(); });
  app.run();

  std::vector<std::string> lines;
  for (int k = 1; k <= 30; ++k) lines.push_back(NumberedLine(k));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], Expected(lines, 0, 0, 78, 21));
  EXPECT_EQ(unzoomed, (Rect{4, 4, 76, 19}));
  EXPECT_EQ(shown[1], Expected(lines, 0, 0, 70, 13));
  EXPECT_EQ(zoomedAgain, (Rect{0, 0, 80, 23}));
}

TEST_F(LogViewTest, BarsGetTheLimitWhenTheWindowIsFirstShown) {
  auto w =
      std::make_unique<LogWindow>(Rect{0, 0, 72, 15}, WriteLog("NNNNNNNN.LOG", NumberedLog(30)));
  LogViewer* v = w->viewer();
  EXPECT_EQ(RangeOf(v->vScrollBar()), (Range{0, 0}));  // only stored until then
  app.desktop()->insertWindow(std::move(w));
  EXPECT_EQ(v->bounds(), (Rect{1, 1, 71, 14}));
  EXPECT_EQ(RangeOf(v->hScrollBar()), (Range{0, 5}));
  EXPECT_EQ(RangeOf(v->vScrollBar()), (Range{0, 17}));
  EXPECT_TRUE(v->hScrollBar()->visible());
}

TEST_F(LogViewTest, AZoomedWindowFollowsAScreenResize) {
  ViewLog(app, WriteLog("OOOOOOOO.LOG", NumberedLog(30)));
  LogViewer* v = Active()->viewer();
  tui::Point size;
  Range vertical{-1, -1};
  driver.resizeTo(100, 20).then([&] {
    size = v->size();
    vertical = RangeOf(v->vScrollBar());
  });
  app.run();
  // The desktop is 100 x 17: the row above the status line says the screen is too low.
  EXPECT_EQ(size, (tui::Point{98, 15}));
  EXPECT_EQ(vertical, (Range{0, 15}));
}

TEST_F(LogViewTest, ScrollingKeysReachTheEnds) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 40; ++k) lines.push_back(NumberedLine(k));
  ViewLog(app, WriteLog("BBBBBBBB.LOG", NumberedLog(40)));
  const struct {
    tui::KeyCode key;
    int dx, dy;  // the offset the key leads to, from the one before
  } steps[] = {
      {tui::kbEnd, 5, 0},    {tui::kbCtrlPgDn, 5, 27},  {tui::kbCtrlPgUp, 5, 0},
      {tui::kbHome, 0, 0},   {tui::kbPgDn, 0, 12},      {tui::kbDown, 0, 13},
      {tui::kbRight, 1, 13}, {tui::kbCtrlRight, 5, 13}, {tui::kbCtrlLeft, 0, 13},
      {tui::kbPgUp, 0, 1},   {tui::kbUp, 0, 0},         {tui::kbUp, 0, 0},
  };
  driver.push(tui::keyDown(tui::kbF5));  // 70 x 13: ranges 0..5 and 0..27
  for (const auto& s : steps) {
    driver.push(tui::keyDown(s.key)).then([&, s] {
      const LogViewer* v = Active()->viewer();
      EXPECT_EQ(v->delta, (tui::Point{s.dx, s.dy})) << tui::keyDown(s.key);
      EXPECT_EQ(ViewerRows(), Expected(lines, s.dx, s.dy, 70, 13)) << tui::keyDown(s.key);
    });
  }
  app.run();
  // Ctrl+PgDn put the last line on the bottom row, End the 75th column in the last.
  EXPECT_EQ(Expected(lines, 5, 27, 70, 13).back(), NumberedLine(40).substr(5));
}

TEST_F(LogViewTest, LineRulesAsShown) {
  const std::string long300 = std::string(255, 'a') + std::string(45, 'b');
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // as they must show
    int longest;
  } cases[] = {
      {"empty file", "", {}, 0},
      {"fewer lines than rows", "one\r\ntwo\r\n", {"one", "two"}, 3},
      {"300-character line", long300 + "\r\nnext\r\n", {std::string(255, 'a'), "next"}, 255},
      {"Ctrl+Z in the middle", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}, 3},
      {"LF-only ends", "a\nbb\nc\n", {"a\nbb\nc\n"}, 7},
      {"last line without CR LF", "one\r\ntwo", {"one", "two"}, 3},
      {"empty line between", "a\r\n\r\nb\r\n", {"a", "", "b"}, 1},
      {"bytes shown as they are", "\t\x01\xFF\r\n", {"\t\x01\xFF"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewLog(app, WriteLog("CCCCCCCC.LOG", c.bytes));
    ASSERT_NE(Active(), nullptr);
    LogViewer* v = Active()->viewer();
    EXPECT_TRUE(v->Readable);
    EXPECT_EQ(v->limit, (tui::Point{c.longest, static_cast<int>(c.lines.size())}));
    EXPECT_EQ(RangeOf(v->hScrollBar()), (Range{0, std::max(0, c.longest - 78)}));
    EXPECT_EQ(RangeOf(v->vScrollBar()), (Range{0, 0}));
    app.drawScreen();
    EXPECT_EQ(ViewerRows(), Expected(c.lines, 0, 0, 78, 21));
    // End shows the last characters of the longest line in the rightmost column.
    tui::Event end = tui::keyDown(tui::kbEnd);
    app.handleEvent(end);
    app.drawScreen();
    EXPECT_EQ(ViewerRows(), Expected(c.lines, std::max(0, c.longest - 78), 0, 78, 21));
    app.desktop()->destroy(Active());
  }
  EXPECT_TRUE(reports.messages.empty());
}

TEST_F(LogViewTest, TextTakesPaletteEntry13) {
  ViewLog(app, WriteLog("DDDDDDDD.LOG", "short\r\n"));
  std::string palette(tui::kPaletteSize, '\x07');
  for (const auto& [entry13, expected] : {std::pair{0x5A, 0x5A}, std::pair{0x00, 0xCF}}) {
    palette[12] = static_cast<char>(entry13);
    app.setAppPalette(palette);
    app.drawScreen();
    // (1, 2) holds the 's' of line 1, (40, 2) a blank behind it, (1, 22) a row past the end.
    for (tui::Point p : {tui::Point{1, 2}, tui::Point{40, 2}, tui::Point{1, 22}})
      EXPECT_EQ(app.screen().at(p.x, p.y).attr, expected) << p.x << "," << p.y;
    EXPECT_EQ(app.screen().at(1, 2).ch, 's');
  }
}

TEST_F(LogViewTest, TwoWindowsAndF6) {
  const std::string first = WriteLog("EEEEEEEE.LOG", "first log\r\n");
  const std::string second = WriteLog("FFFFFFFF.LOG", "second log\r\n");
  ViewLog(app, first);
  ViewLog(app, second);
  EXPECT_EQ(WindowCount(), 2);
  std::vector<std::string> titles, rows;
  auto look = [&] {
    titles.push_back(Active()->title());
    rows.push_back(Cells(1, 2, 10));
  };
  driver.then(look)
      .push(tui::keyDown(tui::kbF6))
      .then(look)
      .push(tui::keyDown(tui::kbF6))
      .then(look);
  app.run();
  EXPECT_EQ(titles, (std::vector<std::string>{second, first, second}));
  EXPECT_EQ(rows, (std::vector<std::string>{"second log", "first log ", "second log"}));
}

TEST_F(LogViewTest, AltF3ClosesTheActiveWindow) {
  ViewLog(app, WriteLog("GGGGGGGG.LOG", "first\r\n"));
  ViewLog(app, WriteLog("HHHHHHHH.LOG", "second\r\n"));
  std::vector<int> counts;
  std::string rowAfter;
  driver.push(tui::keyDown(tui::kbAltF3))
      .then([&] {
        counts.push_back(WindowCount());
        rowAfter = Cells(1, 2, 6);
      })
      .push(tui::keyDown(tui::kbAltF3))
      .then([&] { counts.push_back(WindowCount()); });
  app.run();
  EXPECT_EQ(counts, (std::vector<int>{1, 0}));
  EXPECT_EQ(rowAfter, "first ");
  EXPECT_EQ(Active(), nullptr);
}

TEST_F(LogViewTest, ALogThatCannotBeOpenedMakesNoWindow) {
  const std::string missing = dir_ + "/IIIIIIII.LOG";
  const std::string directory = dir_ + "/JJJJJJJJ.LOG";
  ASSERT_EQ(::mkdir(directory.c_str(), 0755), 0);
  for (const std::string& path : {missing, directory}) ViewLog(app, path);
  // Read-only (EACCES), as an unprivileged user would meet it.
  const std::string readOnly = WriteLog("KKKKKKKK.LOG", "x\r\n");
  PosixOs real;
  FaultyOs faulty(real);
  faulty.failOnPath(OsCall::Open, "KKKKKKKK", 1, EACCES);
  {
    ScopedOs use(faulty);
    ViewLog(app, readOnly);
  }
  EXPECT_EQ(reports.messages,
            (std::vector<std::string>{"Could not open " + missing, "Could not open " + directory,
                                      "Could not open " + readOnly}));
  EXPECT_EQ(WindowCount(), 0);
}

// The text open fails after ViewLog's own check passed.
class FailedTextOpenTest : public LogViewTest {
 protected:
  void SetUp() override {
    LogViewTest::SetUp();
    path_ = WriteLog("LLLLLLLL.LOG", "never shown\r\n");
    faulty_.failOnPath(OsCall::Open, "LLLLLLLL", 2, EACCES);
    {
      ScopedOs use(faulty_);
      ViewLog(app, path_);
    }
  }
  std::string path_;
  PosixOs real_;
  FaultyOs faulty_{real_};
};

TEST_F(FailedTextOpenTest, ShowsAnEmptyWindowThatCanBeClosed) {
  EXPECT_EQ(reports.messages, (std::vector<std::string>{"Cannot open file " + path_ + "."}));
  ASSERT_EQ(WindowCount(), 1);
  LogViewer* v = Active()->viewer();
  EXPECT_FALSE(v->Readable);
  EXPECT_EQ(v->FileName, path_);
  EXPECT_EQ(v->index(), nullptr);
  EXPECT_TRUE(v->rows().empty());
  EXPECT_EQ(v->limit, (tui::Point{0, 0}));
  EXPECT_FALSE(v->valid(tui::cmOK));
  std::string row;
  int count = -1;
  driver.then([&] { row = Cells(1, 2, 11); }).push(tui::keyDown(tui::kbAltF3)).then([&] {
    count = WindowCount();
  });
  app.run();
  EXPECT_EQ(row, std::string(11, ' '));
  EXPECT_EQ(count, 0);
}

TEST_F(FailedTextOpenTest, DoesNotHoldUpTheEnd) {
  bool stillRunning = false;
  driver.push(tui::keyDown(tui::kbAltX)).then([&] { stillRunning = true; });
  app.run();
  EXPECT_FALSE(stillRunning);
}

// A log of 3000 lines, read 16 KiB a slice: the first slice finds 213 of them.
class LongLogTest : public LogViewTest {
 protected:
  static constexpr int LineCount = 3000;
  void SetUp() override {
    LogViewTest::SetUp();
    for (int k = 1; k <= LineCount; ++k) lines_.push_back(NumberedLine(k));
  }
  // Opens `bytes` and returns its viewer; the pass has had its first slice.
  LogViewer* Open(const std::string& bytes) {
    ViewLog(app, WriteLog("PPPPPPPP.LOG", bytes));
    app.drawScreen();
    return Active()->viewer();
  }
  void Press(tui::KeyCode key) {
    tui::Event e = tui::keyDown(key);
    app.handleEvent(e);
    app.drawScreen();
  }
  // Idle time until the pass is over; returns how many slices it took.
  int FinishPass(const LogViewer* v) {
    int slices = 0;
    for (; !v->index()->complete() && slices < 1000; ++slices) app.idle();
    app.drawScreen();
    return slices;
  }
  // The rows shown from line `top` (from 0) of lines_.
  std::vector<std::string> From(int top) const { return Expected(lines_, 0, top, 78, 21); }

  test::ViewerPacing pacing_{16 * 1024};
  std::vector<std::string> lines_;
};

TEST_F(LongLogTest, ShowsAtOnceAndReachesTheEndOnceThePassIsOver) {
  LogViewer* v = Open(NumberedLog(LineCount));
  ASSERT_FALSE(v->index()->complete());
  EXPECT_EQ(v->index()->lineCount(), 213);  // 212 lines and the one the slice ended in
  EXPECT_EQ(ViewerRows(), From(0));
  // The range counts the lines found and estimates the rest from the bytes still to go.
  EXPECT_NEAR(v->vScrollBar()->maxValue(), LineCount - 21, 4);

  // Ctrl+PgDn: the thumb goes to the end at once, the rows once the pass has found the end,
  // meanwhile the keys are answered.
  Press(tui::kbCtrlPgDn);
  EXPECT_FALSE(v->index()->complete());
  EXPECT_EQ(ViewerRows(), From(0));
  EXPECT_EQ(v->vScrollBar()->value(), v->vScrollBar()->maxValue());
  EXPECT_GT(FinishPass(v), 5);
  EXPECT_EQ(RangeOf(v->vScrollBar()), (Range{0, LineCount - 21}));
  EXPECT_EQ(v->vScrollBar()->value(), LineCount - 21);
  EXPECT_EQ(ViewerRows(), From(LineCount - 21));
  // Up and PgUp go back line by line from there.
  Press(tui::kbUp);
  EXPECT_EQ(ViewerRows(), From(LineCount - 22));
  Press(tui::kbPgUp);
  EXPECT_EQ(ViewerRows(), From(LineCount - 42));
  EXPECT_EQ(v->vScrollBar()->value(), LineCount - 42);
  Press(tui::kbCtrlPgUp);
  EXPECT_EQ(ViewerRows(), From(0));
  Press(tui::kbCtrlPgDn);
  EXPECT_EQ(ViewerRows(), From(LineCount - 21));
}

TEST_F(LongLogTest, AZoomWhileBoundForTheEndStillGetsThere) {
  LogViewer* v = Open(NumberedLog(LineCount));
  Press(tui::kbCtrlPgDn);
  ASSERT_FALSE(v->index()->complete());
  tui::Event zoom = tui::command(tui::cmZoom);
  app.handleEvent(zoom);
  app.drawScreen();
  ASSERT_EQ(v->height(), 13);
  FinishPass(v);
  EXPECT_EQ(v->vScrollBar()->value(), LineCount - 13);
  ASSERT_EQ(v->rows().size(), 13u);
  EXPECT_EQ(v->rows().front().text, lines_[LineCount - 13]);
  EXPECT_EQ(v->rows().back().text, lines_[LineCount - 1]);
}

TEST_F(LongLogTest, NothingAfterACtrlZFarBeyondTheFirstSliceIsEverShown) {
  // A Ctrl+Z after line 1000, then 2000 lines more: the text ends at line 1000.
  std::string bytes = NumberedLog(1000) + "\x1A" + NumberedLog(LineCount).substr(1000 * 77);
  const std::vector<std::string> text(lines_.begin(), lines_.begin() + 1000);
  // Whatever a key or a slice leads to, no row holds a line after line 1000.
  auto expectNothingAfterTheEnd = [&](const char* when) {
    for (const std::string& row : ViewerRows()) {
      if (row.find_first_not_of(' ') == std::string::npos) continue;
      EXPECT_LE(std::stoi(row.substr(1, 4)), 1000) << when << ": " << row;
    }
  };
  for (const tui::KeyCode key : {tui::kbCtrlPgDn, tui::kbEnd}) {
    SCOPED_TRACE(tui::keyDown(key));
    LogViewer* v = Open(bytes);
    Press(tui::kbCtrlPgDn);
    expectNothingAfterTheEnd("Ctrl+PgDn");
    if (key == tui::kbEnd) {
      // The thumb taken far beyond the pass, where the file goes on after the Ctrl+Z.
      v->vScrollBar()->setValue(2500);
      app.drawScreen();
      expectNothingAfterTheEnd("the thumb at 2500");
    }
    for (int slice = 0; !v->index()->complete() && slice < 1000; ++slice) {
      app.idle();
      app.drawScreen();
      expectNothingAfterTheEnd("a slice");
    }
    EXPECT_EQ(RangeOf(v->vScrollBar()), (Range{0, 1000 - 21}));
    EXPECT_EQ(v->vScrollBar()->value(), 1000 - 21);
    EXPECT_EQ(ViewerRows(), Expected(text, 0, 1000 - 21, 78, 21));
    app.desktop()->destroy(Active());
  }
}

TEST_F(LongLogTest, TheThumbTakenBeyondThePassShowsTheLinesThereOnceThePassGetsThere) {
  LogViewer* v = Open(NumberedLog(LineCount));
  v->vScrollBar()->setValue(1500);
  app.drawScreen();
  EXPECT_FALSE(v->index()->complete());
  EXPECT_EQ(ViewerRows(), From(0));
  EXPECT_EQ(v->vScrollBar()->value(), 1500);
  // A key meanwhile moves from where the thumb is, not from the rows still shown.
  Press(tui::kbDown);
  EXPECT_EQ(ViewerRows(), From(0));
  EXPECT_EQ(v->vScrollBar()->value(), 1501);
  for (int slice = 0; v->index()->lineCount() <= 1501 && slice < 1000; ++slice) app.idle();
  app.drawScreen();
  EXPECT_EQ(ViewerRows(), From(1501));
  EXPECT_EQ(v->vScrollBar()->value(), 1501);
  // Down goes on from there, line by line.
  Press(tui::kbDown);
  EXPECT_EQ(ViewerRows(), From(1502));
  FinishPass(v);
  EXPECT_EQ(v->vScrollBar()->value(), 1502);
  EXPECT_EQ(ViewerRows(), From(1502));
}

TEST_F(LongLogTest, ALogReplacedFarFromItsStartKeepsThePlaceOnceThePassGetsThere) {
  LogViewer* v = Open(NumberedLog(LineCount));
  FinishPass(v);
  v->vScrollBar()->setValue(1500);
  // Another log of the same length under the name: its line 1500 is shown once the pass has
  // found it, its first lines until then.
  std::vector<std::string> other;
  std::string bytes;
  for (int k = 1; k <= LineCount; ++k) {
    other.push_back("R" + NumberedLine(k).substr(1));
    bytes += other.back() + "\r\n";
  }
  const std::string fresh = WriteLog("PPPPPPPP.NEW", bytes);
  std::filesystem::rename(fresh, Active()->viewer()->FileName);
  v->followFile();
  app.drawScreen();
  EXPECT_FALSE(v->index()->complete());
  EXPECT_EQ(ViewerRows(), Expected(other, 0, 0, 78, 21));
  EXPECT_EQ(v->vScrollBar()->value(), 1500);
  FinishPass(v);
  EXPECT_EQ(v->vScrollBar()->value(), 1500);
  EXPECT_EQ(ViewerRows(), Expected(other, 0, 1500, 78, 21));
}

TEST_F(LongLogTest, TheHorizontalRangeFollowsTheLongestLineFound) {
  // Line 1501 has 200 characters, line 2995 150: the range grows as the pass finds them.
  lines_[1500] += std::string(125, 'x');
  lines_[2994] += std::string(75, 'y');
  std::string bytes;
  for (const std::string& l : lines_) bytes += l + "\r\n";
  LogViewer* v = Open(bytes);
  EXPECT_EQ(RangeOf(v->hScrollBar()), (Range{0, 0}));
  Press(tui::kbCtrlPgDn);
  EXPECT_EQ(RangeOf(v->hScrollBar()), (Range{0, 0}));
  FinishPass(v);
  EXPECT_EQ(RangeOf(v->hScrollBar()), (Range{0, 200 - 78}));
  Press(tui::kbEnd);
  EXPECT_EQ(ViewerRows(), Expected(lines_, 200 - 78, LineCount - 21, 78, 21));
}

TEST_F(LongLogTest, TheIdleTimeIsAskedForAtOnceUntilThePassIsOverThenEveryHalfSecond) {
  LogViewer::pacing.check = LogViewer::StandardPacing.check;
  const LogViewer* v = Open(NumberedLog(LineCount));
  int wait = 0;
  while (!v->index()->complete()) {
    EXPECT_EQ(wait, 0);
    wait = app.idle();
  }
  EXPECT_GT(wait, 0);
  EXPECT_LE(wait, 500);
}

TEST_F(LongLogTest, ClosingTheWindowWhileThePassRunsEndsIt) {
  LogViewer* v = Open(NumberedLog(LineCount));
  ASSERT_FALSE(v->index()->complete());
  tui::Event close = tui::command(tui::cmClose);
  app.handleEvent(close);
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(app.idle(), -1);  // nothing is left to ask for idle time
}

// A log of 10 GiB without a CR or LF (a sparse file): the window shows its first line, cut at
// 255 characters, from the first slice on, and every slice and every key reads a bounded number
// of bytes, counted through the OS seam, until the pass has found the file to be one line.
class LinelessLogTest : public LogViewTest {
 protected:
  static constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
  void SetUp() override {
    LogViewTest::SetUp();
    path_ = WriteLog("ZZZZZZZZ.LOG", "");
    ASSERT_EQ(::truncate(path_.c_str(), off_t{10} << 30), 0);
  }
  template <typename F>
  std::uint64_t Reads(F f) {
    faulty_.clearCalls();
    f();
    return faulty_.bytesRead();
  }
  void Press(tui::KeyCode key) {
    tui::Event e = key == tui::kbF5 ? tui::command(tui::cmZoom) : tui::keyDown(key);
    app.handleEvent(e);
    app.drawScreen();
  }
  std::string path_;
  test::ViewerPacing pacing_{MiB};
  PosixOs real_;
  FaultyOs faulty_{real_};
  ScopedOs use_{faulty_};
};

TEST_F(LinelessLogTest, ShowsTheFirstLineAtOnceAndAnswersEveryKeyWithABoundedRead) {
  EXPECT_LE(Reads([&] {
              ViewLog(app, path_);
              app.drawScreen();
            }),
            2 * MiB);
  const LogViewer* v = Active()->viewer();
  EXPECT_FALSE(v->index()->complete());
  std::vector<std::string> rows(21, std::string(78, ' '));
  rows[0] = std::string(78, '\0');
  EXPECT_EQ(ViewerRows(), rows);
  EXPECT_EQ(RangeOf(v->hScrollBar()), (Range{0, 255 - 78}));
  EXPECT_EQ(RangeOf(v->vScrollBar()), (Range{0, 0}));
  for (int slice = 0; slice < 5; ++slice) {
    EXPECT_LE(Reads([&] { app.idle(); }), 2 * MiB) << "slice " << slice;
    EXPECT_EQ(v->index()->scannedTo(), static_cast<off_t>((slice + 2) * MiB));
  }
  const tui::KeyCode keys[] = {tui::kbCtrlPgDn, tui::kbDown, tui::kbPgDn,     tui::kbEnd,
                               tui::kbF5,       tui::kbUp,   tui::kbCtrlPgUp, tui::kbF5};
  for (const tui::KeyCode key : keys) {
    EXPECT_LE(Reads([&] { Press(key); }), 2 * MiB) << tui::keyDown(key);
    EXPECT_EQ(v->rows().size(), 1u) << tui::keyDown(key);
    EXPECT_EQ(v->rows().at(0).text, std::string(255, '\0')) << tui::keyDown(key);
  }
  EXPECT_FALSE(v->index()->complete());
  EXPECT_EQ(v->delta.x, 255 - 78);
  EXPECT_TRUE(reports.messages.empty());
}

}  // namespace
}  // namespace qb
