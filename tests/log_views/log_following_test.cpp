// A log window follows its log. A movement the program appends shows at once in every window on
// the log: a window at the end stays at the end, one scrolled up keeps its place. A change by
// another program is seen at the next look in the idle time: new lines appear; a log cut short
// or replaced is read again from the start, keeping the place as far as the new text allows; a
// log that disappears leaves the window as it was, without a message.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "log_views/log_viewer.h"
#include "log_views/log_window.h"
#include "log_views/view_log.h"
#include "log_views/viewer_pacing.h"
#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "logs/text_line_reader.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/scroll_bar.h"

namespace qb {
namespace {

using test::MakeRecord;

// Movement k of the log, as the program writes it.
std::string Movement(int k, const std::string& remark = "Delivery") {
  MovementEntry = {static_cast<std::int16_t>(k), remark + " " + std::to_string(k), "05/03/2024",
                   static_cast<std::int16_t>(10 + k)};
  return FormatLogLine(MovementEntry, Direction::In);
}

// The header (before the first movement) and movements first..last, each line with its CR LF.
std::string LogText(int first, int last, const std::string& remark = "Delivery") {
  std::string bytes = first == 1 ? LogHeader("Pen") : "";
  for (int k = first; k <= last; ++k) bytes += Movement(k, remark) + "\r\n";
  return bytes;
}

// `bytes` with line `n` (from 0) and the next made one: its CR LF becomes two blanks, so the
// size stays and the lines after it start elsewhere.
std::string Joined(std::string bytes, int n) {
  std::size_t at = 0;
  for (int k = 0; k <= n; ++k) at = bytes.find("\r\n", k == 0 ? 0 : at + 2);
  return bytes.replace(at, 2, "  ");
}

class LogFollowTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    MakeRegister({MakeRecord("ABCDEFGH.LOG", "Pen", 10)});
    log_ = path("ABCDEFGH.LOG");
  }
  LogViewer* Open(const std::string& bytes) {
    test::WriteBytes(log_, bytes);
    return OpenAgain();
  }
  // One more window on the log, as it is.
  LogViewer* OpenAgain() {
    ViewLog(app, log_);
    app.drawScreen();
    return dynamic_cast<LogWindow*>(app.desktop()->activeWindow())->viewer();
  }
  // Another program's change of the log: the bytes rewritten in place, appended, or a new file
  // renamed over it.
  void Rewrite(const std::string& bytes) const { test::WriteBytes(log_, bytes); }
  void AppendBytes(const std::string& bytes) const { test::AppendBytes(log_, bytes); }
  void Replace(const std::string& bytes) const {
    const std::string fresh = log_ + ".new";
    test::WriteBytes(fresh, bytes);
    std::filesystem::rename(fresh, log_);
  }
  // Moves the log's write time a second on.
  void Touch() {
    struct stat st {};
    ASSERT_EQ(::stat(log_.c_str(), &st), 0);
    const struct timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + ++touches_, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, log_.c_str(), times, 0), 0);
  }
  // The next look at the file, in the idle time.
  void Look() {
    app.idle();
    app.drawScreen();
  }
  // The text of the viewer's rows.
  static std::vector<std::string> Texts(const LogViewer* v) {
    std::vector<std::string> texts;
    for (const IndexedLine& l : v->rows()) texts.push_back(l.text);
    return texts;
  }
  // The lines the log `bytes` shows from line `top` (from 0), at most 21.
  static std::vector<std::string> Lines(const std::string& bytes, int top) {
    const std::vector<std::string> all = SplitTextLines(bytes);
    const auto from = all.begin() + std::min<std::ptrdiff_t>(top, std::ssize(all));
    return {from, from + std::min<std::ptrdiff_t>(21, all.end() - from)};
  }
  static int Top(const LogViewer* v) { return v->vScrollBar()->value(); }
  static int Max(const LogViewer* v) { return v->vScrollBar()->maxValue(); }
  void Scroll(LogViewer* v, int top) {
    v->vScrollBar()->setValue(top);
    app.drawScreen();
  }

  test::ViewerPacing pacing_{std::size_t{1} << 20};
  tui::HeadlessDriver driver{80, 25};
  tui::Application app{driver};
  RecordingReporter reports;
  std::string log_;
  int touches_ = 0;
};

TEST_F(LogFollowTest, AMovementOfTheProgramShowsAtOnceInEveryWindowOnTheLog) {
  LogViewer* first = Open(LogText(1, 3));
  LogViewer* second = OpenAgain();
  Movement(4);
  AppendMovement(1, MovementEntry, Direction::In);  // no idle time and no event in between
  app.drawScreen();
  for (const LogViewer* v : {first, second}) {
    EXPECT_EQ(Texts(v), Lines(LogText(1, 4), 0));
    EXPECT_EQ(v->limit.y, 8);
  }
  EXPECT_TRUE(reports.messages.empty());
}

TEST_F(LogFollowTest, AWindowAtTheEndStaysThereAndOneScrolledUpKeepsItsPlace) {
  // 4 header lines and 30 movements in 21 rows: the range is 0..13.
  LogViewer* atEnd = Open(LogText(1, 30));
  Scroll(atEnd, Max(atEnd));
  LogViewer* scrolled = OpenAgain();
  Scroll(scrolled, 5);
  for (int k = 31; k <= 33; ++k) {
    Movement(k);
    AppendMovement(1, MovementEntry, Direction::In);
  }
  app.drawScreen();
  EXPECT_EQ(Top(atEnd), 16);
  EXPECT_EQ(Texts(atEnd), Lines(LogText(1, 33), 16));
  EXPECT_EQ(Top(scrolled), 5);
  EXPECT_EQ(Max(scrolled), 16);
  EXPECT_EQ(Texts(scrolled), Lines(LogText(1, 33), 5));
  // A log shorter than the window is at its end too: its new lines come in below.
  LogViewer* shortLog = nullptr;
  {
    const std::string other = path("SHORTLOG.LOG");
    test::WriteBytes(other, LogText(1, 2));
    ViewLog(app, other);
    shortLog = dynamic_cast<LogWindow*>(app.desktop()->activeWindow())->viewer();
    test::AppendBytes(other, LogText(3, 40));
    shortLog->followFile();
  }
  EXPECT_EQ(Top(shortLog), Max(shortLog));
  EXPECT_EQ(Texts(shortLog), Lines(LogText(1, 40), 44 - 21));
}

TEST_F(LogFollowTest, AnotherProgramsNewLinesShowAtTheNextLook) {
  LogViewer* v = Open(LogText(1, 3));
  AppendBytes(LogText(4, 5));
  app.drawScreen();
  EXPECT_EQ(Texts(v), Lines(LogText(1, 3), 0));  // not yet looked at
  Look();
  EXPECT_EQ(Texts(v), Lines(LogText(1, 5), 0));
  // A last line written in two goes: shown in part, then whole.
  const std::string sixth = Movement(6);
  AppendBytes(sixth.substr(0, 20));
  Look();
  EXPECT_EQ(Texts(v).back(), sixth.substr(0, 20));
  AppendBytes(sixth.substr(20) + "\r\n");
  Look();
  EXPECT_EQ(Texts(v), Lines(LogText(1, 6), 0));
  EXPECT_EQ(v->limit.y, 10);
}

TEST_F(LogFollowTest, ALogCutShortOrReplacedIsReadAgainKeepingThePlace) {
  LogViewer* v = Open(LogText(1, 96));  // 100 lines: the range is 0..79
  const struct {
    const char* name;
    int from;      // the window's top line before the change
    bool replace;  // a new file renamed over the log, or the same file rewritten in place
    std::string bytes;
    int top;  // and after it
  } steps[] = {
      {"cut to 60 lines", 50, false, LogText(1, 56), 39},
      {"replaced by a longer log", 30, true, LogText(1, 80), 30},
      {"rewritten with other lines", 30, false, LogText(1, 96, "Return"), 30},
      {"two lines made one in place, at the same size", 60, false,
       Joined(LogText(1, 96, "Return"), 44), 60},
      {"replaced by a shorter log", 30, true, LogText(1, 30), 13},
      {"cut to nothing", 10, false, "", 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    Scroll(v, s.from);
    if (s.replace)
      Replace(s.bytes);
    else
      Rewrite(s.bytes);
    Touch();  // a write time of its own, even within the clock's granularity
    Look();
    EXPECT_EQ(Top(v), s.top);
    EXPECT_EQ(Texts(v), Lines(s.bytes, s.top));
    EXPECT_EQ(Max(v), std::max(0, static_cast<int>(SplitTextLines(s.bytes).size()) - 21));
  }
  EXPECT_TRUE(reports.messages.empty());
}

TEST_F(LogFollowTest, ALogThatDisappearsLeavesTheWindowAsItWas) {
  LogViewer* v = Open(LogText(1, 40));
  Scroll(v, 10);
  const std::vector<std::string> shown = Texts(v);
  ASSERT_EQ(::unlink(log_.c_str()), 0);
  for (int i = 0; i < 5; ++i) Look();
  EXPECT_EQ(Texts(v), shown);
  EXPECT_TRUE(reports.messages.empty());
  // It can still be scrolled over what it had.
  Scroll(v, 0);
  EXPECT_EQ(Texts(v), Lines(LogText(1, 40), 0));
  // The next movement makes a new log, with its header: the window shows that one.
  Movement(41);
  AppendMovement(1, MovementEntry, Direction::In);
  app.drawScreen();
  EXPECT_EQ(Texts(v), SplitTextLines(LogHeader("Pen") + Movement(41) + "\r\n"));
  EXPECT_TRUE(reports.messages.empty());
}

}  // namespace
}  // namespace qb
