// The box that shows long work: what it says, when it shows, Esc and the program's end stopping
// the work, and the screen as it was once the work is done.

#include "app/progress_box.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_compare.h"
#include "sys/progress.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"

namespace qb {
namespace {

using namespace tui;

// The bar has 40 cells, and both the filled cells and the percentage are rounded down: 199 of 200
// gives 39 cells (39.8) and 99% (99.5), so neither looks finished too early. More done than the
// total stops at 40 cells and 100%. The 6000000000 case needs counts wider than 32 bits. A total
// of 0 leaves the middle line empty.
TEST(ProgressBoxText, BarAndPercentOnlyWhenTheTotalIsKnown) {
  const struct {
    std::uint64_t done, total;
    std::string middle;
  } cases[] = {
      {0, 0, ""},
      {0, 200, std::string(40, '\xB0') + " 0%"},
      {50, 200, std::string(10, '\xDB') + std::string(30, '\xB0') + " 25%"},
      {199, 200, std::string(39, '\xDB') + "\xB0 99%"},
      {300, 200, std::string(40, '\xDB') + " 100%"},
      {6000000000ULL, 12000000000ULL, std::string(20, '\xDB') + std::string(20, '\xB0') + " 50%"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProgressBox::BoxText("Printing x", c.done, c.total),
              "\x03Printing x\r\r\x03" + c.middle + "\r\x03Press Esc to give up.")
        << c.done << " of " << c.total;
}

struct ProgressBoxTest : ::testing::Test {
  // The constructor body runs after the members are built and the destructor body before they are
  // destroyed, so the registered pointer never outlives the box.
  ProgressBoxTest() { setProgress(&box); }
  ~ProgressBoxTest() override { setProgress(nullptr); }
  bool boxShown() const {
    return driver.screen().toText().find("Please wait") != std::string::npos;
  }

  // The order of these members matters: the application takes the driver and the box takes the
  // application, so each must be built before the next.
  HeadlessDriver driver{80, 25};
  Application app{driver};
  ProgressBox box{app, /*delayMs=*/0, /*intervalMs=*/0};
};

TEST_F(ProgressBoxTest, ShowsTheWorkAndEscGivesItUp) {
  bool shown = false;
  // The script is only queued here and is played as the work looks for input. Each idle ends one
  // look, so F9 comes with the second and Esc with the third: two advances succeed and the third
  // returns false.
  driver
      .then([&] {
        shown = true;
        expectScreen(driver, Rect{10, 8, 70, 17}, R"(
╔═[■]══════════════════ Please wait ═══════════════════════╗
║                                                          ║
║                Printing /srv/ABCDEFGH.LOG                ║
║                                                          ║
║       ██████████████████████████████░░░░░░░░░░ 75%       ║
║                  Press Esc to give up.                   ║
║                                                          ║
║                                                          ║
╚══════════════════════════════════════════════════════════╝
)");
      })
      .idle()
      .push(keyDown(kbF9))  // any other key waits until the work is done
      .idle()
      .push(keyDown(kbEsc));
  int steps = 0;
  {
    // The inner scope ends the work before the checks below, which need the box to be gone.
    LongWork work("Printing /srv/ABCDEFGH.LOG");
    while (work.advance(75, 100)) ++steps;
    EXPECT_TRUE(work.stopped());
    EXPECT_FALSE(work.goOn()) << "stopped for good";
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(steps, 2) << "the Esc came with the third look";
  EXPECT_FALSE(app.terminating());
  app.drawScreen();
  EXPECT_FALSE(boxShown()) << "the box goes with the work";
  // The next piece of work starts afresh.
  driver.idle();
  // An Esc that stopped one piece of work must not carry over to the next.
  LongWork next("Printing again");
  EXPECT_TRUE(next.advance(1, 2));
}

TEST_F(ProgressBoxTest, SaysWhatTheWorkWaitsFor) {
  std::string text;
  driver.then([&] { text = driver.screen().toText(); }).idle();
  LongWork work("Printing /srv/ABCDEFGH.LOG");
  work.say("Waiting for the print spooler (lp) to take the log...");
  EXPECT_TRUE(work.goOn());
  EXPECT_NE(text.find("Waiting for the print spooler (lp) to take the log..."), std::string::npos)
      << text;
  // The text of the wait has no percent sign of its own, so one found here could only come from a
  // bar.
  EXPECT_EQ(text.find('%'), std::string::npos) << "no share of a wait is known";
}

TEST_F(ProgressBoxTest, TheProgramsEndStopsTheWorkAtOnce) {
  driver.idle().terminate();
  LongWork work("Printing");
  int steps = 0;
  while (work.advance(steps, 1000000) && steps < 1000) ++steps;
  EXPECT_LT(steps, 1000);
  EXPECT_TRUE(work.stopped());
  EXPECT_TRUE(app.terminating());
}

TEST(ProgressBoxDelay, ShortWorkShowsNoBox) {
  HeadlessDriver driver(80, 25);
  Application app(driver);
  ProgressBox box(app, /*delayMs=*/60000, /*intervalMs=*/0);
  setProgress(&box);
  // Counted from here, so that anything presented while the application was set up does not
  // matter.
  int presents = driver.presents();
  {
    LongWork work("Printing");
    for (int i = 0; i < 10; ++i) driver.idle();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(work.advance(i, 10));
  }
  EXPECT_EQ(driver.presents(), presents) << "nothing drawn for work shorter than the delay";
  // The box is a local, so it is unregistered before it goes out of scope.
  setProgress(nullptr);
}

}  // namespace
}  // namespace qb
