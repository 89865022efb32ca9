// Scrollers: the limit handed to the bars for the log window's sizes, the offset following
// the bars, the bars shown only while the scroller is active and selected.

#include "tui/views/scroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/window.h"
#include "view_test_support.h"

namespace tui {
namespace {

// Checks a scroller together with its window and two scroll bars. The content size given to
// setLimit, less the viewer's size, becomes the range of the bars, and the values of the bars
// become the scroller's offset, delta, whether a key, the wheel, scrollTo or a new window size
// moves them. SetUp joins the parts before the window goes to the desktop; the raw pointers stay
// usable because ownership moves while the objects stay where they are.
struct ScrollerTest : ViewTest {
  Window* win = nullptr;
  ScrollBar* hbar = nullptr;
  ScrollBar* vbar = nullptr;
  Scroller* sc = nullptr;

  // A window of 72 x 15 like the log window: the scroller inside the frame is 70 x 13.
  void SetUp() override {
    auto w = std::make_unique<Window>(Rect{0, 0, 72, 15}, "log", 0);
    hbar = w->standardScrollBar(false, true);
    vbar = w->standardScrollBar(true, true);
    auto s = std::make_unique<Scroller>(Rect{1, 1, 71, 14}, hbar, vbar);
    // Both far edges follow the window, so a window of 80 x 23 leaves a viewer of 78 x 21.
    s->growMode = gfGrowHiX | gfGrowHiY;
    sc = w->insert(std::move(s));
    w->options |= ofCentered;
    win = app.desktop()->insert(std::move(w));
    receiver = win;
  }
};

TEST_F(ScrollerTest, LimitSetsTheBarsForEachSize) {
  struct Case {
    Rect window;
    Point viewer;
    int hMax, hPage, vMax, vPage;
  };
  // 75 columns and 30 lines of content.
  const Case cases[] = {
      {{4, 4, 76, 19}, {70, 13}, 5, 69, 17, 12},
      {{0, 0, 80, 23}, {78, 21}, 0, 77, 9, 20},
  };
  // Set once for both cases, so the second one shows the bars following the size alone. At 70 x 13
  // the ranges end at 75 - 70 = 5 and 30 - 13 = 17; at 78 columns the content fits and the maximum
  // is 0, not -3. A page is one less than the viewer.
  sc->setLimit(75, 30);
  for (const Case& c : cases) {
    win->locate(c.window);
    EXPECT_EQ(sc->size(), c.viewer);
    EXPECT_EQ(hbar->minValue(), 0);
    EXPECT_EQ(hbar->maxValue(), c.hMax) << c.window;
    EXPECT_EQ(hbar->pageStep(), c.hPage) << c.window;
    EXPECT_EQ(hbar->arrowStep(), 1);
    EXPECT_EQ(vbar->maxValue(), c.vMax) << c.window;
    EXPECT_EQ(vbar->pageStep(), c.vPage) << c.window;
  }
}

TEST_F(ScrollerTest, BarBeyondItsNewRangeMovesToTheEndAndTakesTheOffset) {
  sc->setLimit(75, 30);
  sc->scrollTo(5, 17);
  EXPECT_EQ(sc->delta, (Point{5, 17}));
  win->zoom();  // 80 x 23: the viewer is 78 x 21
  EXPECT_EQ(hbar->value(), 0);
  EXPECT_EQ(vbar->value(), 9);
  EXPECT_EQ(sc->delta, (Point{0, 9}));
  // Zooming back widens the ranges to 5 and 17 again, but the offset stays where the larger size
  // had pushed it.
  win->zoom();
  EXPECT_EQ(sc->size(), (Point{70, 13}));
  EXPECT_EQ(sc->delta, (Point{0, 9}));
}

TEST_F(ScrollerTest, OffsetFollowsTheBarsKeysAndWheel) {
  sc->setLimit(75, 30);
  struct Case {
    KeyCode key;
    Point expected;  // applied in order
  };
  // A vertical page step is 12: PgDn goes from 1 to 13 and PgUp from 17 to 5. Right at 5 stays
  // there, the end of the range.
  const Case cases[] = {
      {kbRight, {1, 0}},      {kbEnd, {5, 0}},      {kbRight, {5, 0}},     {kbHome, {0, 0}},
      {kbDown, {0, 1}},       {kbPgDn, {0, 13}},    {kbCtrlPgDn, {0, 17}}, {kbPgUp, {0, 5}},
      {ctrlKey('e'), {0, 4}}, {kbCtrlPgUp, {0, 0}}, {kbCtrlRight, {5, 0}}, {kbCtrlLeft, {0, 0}},
  };
  for (const Case& c : cases) {
    press(c.key);
    EXPECT_EQ(sc->delta, c.expected) << keyDown(c.key);
  }
  Point inside = sc->makeGlobal({5, 5});
  // The keys left the offset at 0, 0, and one wheel step moves it three lines.
  Event w = mouseWheel(inside.x, inside.y, 1);
  win->handleEvent(w);
  EXPECT_EQ(sc->delta, (Point{0, 3}));
  sc->scrollTo(100, -4);
  EXPECT_EQ(sc->delta, (Point{5, 0}));
}

TEST_F(ScrollerTest, BarsShowOnlyWhileActiveAndSelected) {
  EXPECT_TRUE(sc->getState(sfActive | sfSelected));
  EXPECT_TRUE(hbar->visible());
  EXPECT_TRUE(vbar->visible());
  auto* other = app.desktop()->insert(std::make_unique<Window>(Rect{0, 0, 20, 6}, "x", 0));
  EXPECT_FALSE(sc->getState(sfActive));
  EXPECT_FALSE(hbar->visible());
  EXPECT_FALSE(vbar->visible());
  // Hidden bars take no keys.
  sc->setLimit(75, 30);
  Event e = keyDown(kbRight);
  // With a range of 5, a bar that took the key would move the offset to 1.
  hbar->handleEvent(e);
  EXPECT_EQ(sc->delta.x, 0);
  win->select();
  EXPECT_TRUE(hbar->visible());
  EXPECT_TRUE(vbar->visible());
  (void)other;
}

TEST_F(ScrollerTest, DrawsInTheWindowsScrollerColour) {
  app.drawScreen();
  const CellBuffer& s = driver.screen();
  Point at = sc->makeGlobal({0, 0});
  // Blue window entry 6 = application 13.
  EXPECT_EQ(s.at(at.x, at.y).attr, 13);
  // The far corner of the 70 x 13 viewer, so the colour covers its whole area.
  EXPECT_EQ(s.at(at.x + 69, at.y + 12).attr, 13);
  EXPECT_EQ(sc->color(2), 14);
}

}  // namespace
}  // namespace tui
