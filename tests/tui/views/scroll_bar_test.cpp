// Scroll bars: the key table, page and arrow steps, clamping, the thumb and the mouse.

#include "tui/views/scroll_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/window.h"
#include "view_test_support.h"

namespace tui {
namespace {

struct ScrollBarTest : ViewTest {
  Window* win = nullptr;
  ScrollBar* vbar = nullptr;
  ScrollBar* hbar = nullptr;
  int changes = 0;

  void SetUp() override {
    // At (0, 0) on the desktop, which starts on screen row 1; the window is 30 x 14.
    win = app.desktop()->insert(std::make_unique<Window>(Rect{0, 0, 30, 14}, "w", 0));
    receiver = win;
    vbar = win->standardScrollBar(true, true);
    hbar = win->standardScrollBar(false, true);
    vbar->onChange = [this](ScrollBar&) { ++changes; };
  }
};

TEST_F(ScrollBarTest, StandardBarsLieOnTheBordersAndFollowTheWindow) {
  EXPECT_EQ(vbar->bounds(), (Rect{29, 1, 30, 13}));
  EXPECT_EQ(hbar->bounds(), (Rect{2, 13, 28, 14}));
  EXPECT_TRUE(vbar->vertical());
  EXPECT_FALSE(hbar->vertical());
  EXPECT_TRUE(vbar->options & ofPostProcess);
  win->locate({0, 0, 40, 20});
  EXPECT_EQ(vbar->bounds(), (Rect{39, 1, 40, 19}));
  EXPECT_EQ(hbar->bounds(), (Rect{2, 19, 38, 20}));
}

TEST_F(ScrollBarTest, KeyTableMovesTheValueWithinTheRange) {
  struct Case {
    KeyCode key;
    bool vertical;
    int expected;  // from value 10 in 0..20, page 5, arrow 1
  };
  const Case cases[] = {
      {kbUp, true, 9},        {ctrlKey('e'), true, 9},
      {kbDown, true, 11},     {ctrlKey('x'), true, 11},
      {kbPgUp, true, 5},      {ctrlKey('r'), true, 5},
      {kbPgDn, true, 15},     {ctrlKey('c'), true, 15},
      {kbCtrlPgUp, true, 0},  {kbCtrlPgDn, true, 20},
      {kbLeft, false, 9},     {ctrlKey('s'), false, 9},
      {kbRight, false, 11},   {ctrlKey('d'), false, 11},
      {kbCtrlLeft, false, 5}, {kbCtrlRight, false, 15},
      {kbHome, false, 0},     {ctrlKey('a'), false, 0},
      {kbEnd, false, 20},     {ctrlKey('f'), false, 20},
      {0x1205, true, 9},  // Ctrl+E with the E key's scan code
  };
  for (const Case& c : cases) {
    vbar->setParams(10, 0, 20, 5, 1);
    hbar->setParams(10, 0, 20, 5, 1);
    const Event e = press(c.key);
    ScrollBar* moved = c.vertical ? vbar : hbar;
    ScrollBar* other = c.vertical ? hbar : vbar;
    EXPECT_EQ(moved->value(), c.expected) << e;
    EXPECT_EQ(other->value(), 10) << e;
    EXPECT_EQ(e.type, EventType::Nothing) << "a key used is cleared: " << keyDown(c.key);
  }
}

TEST_F(ScrollBarTest, StepsStopAtTheEndsOfTheRange) {
  vbar->setParams(2, 0, 20, 5, 1);
  press(kbPgUp);
  EXPECT_EQ(vbar->value(), 0);
  press(kbUp);
  EXPECT_EQ(vbar->value(), 0);
  vbar->setParams(18, 0, 20, 5, 1);
  press(kbPgDn);
  EXPECT_EQ(vbar->value(), 20);
}

TEST_F(ScrollBarTest, KeysAreLeftAloneWithoutKeyHandlingOrWhenInactive) {
  vbar->setParams(10, 0, 20, 5, 1);
  vbar->options &= ~ofPostProcess;
  Event e = keyDown(kbDown);
  vbar->handleEvent(e);
  EXPECT_EQ(vbar->value(), 10);
  EXPECT_EQ(e.type, EventType::KeyDown);

  vbar->options |= ofPostProcess;
  win->setState(sfActive, false);
  vbar->handleEvent(e);
  EXPECT_EQ(vbar->value(), 10);
  EXPECT_EQ(e.type, EventType::KeyDown);
  // A horizontal key is not the vertical bar's.
  win->setState(sfActive, true);
  Event left = keyDown(kbLeft);
  vbar->handleEvent(left);
  EXPECT_EQ(left.type, EventType::KeyDown);
}

TEST_F(ScrollBarTest, SetParamsClampsAndReportsOnlyChanges) {
  struct Case {
    int value, min, max, expected;
  };
  const Case cases[] = {{5, 0, 10, 5}, {-3, 0, 10, 0}, {30, 0, 10, 10}, {7, 4, 2, 4}};
  for (const Case& c : cases) {
    vbar->setParams(c.value, c.min, c.max, 1, 1);
    EXPECT_EQ(vbar->value(), c.expected) << c.value << " in " << c.min << ".." << c.max;
    EXPECT_LE(vbar->maxValue() - vbar->minValue(), std::max(0, c.max - c.min));
  }
  changes = 0;
  vbar->setParams(4, 0, 10, 3, 1);
  EXPECT_EQ(changes, 0);
  vbar->setParams(6, 0, 10, 3, 1);
  EXPECT_EQ(changes, 1);
  vbar->setParams(20, 0, 10, 3, 1);  // clamped to 10: still a change
  EXPECT_EQ(changes, 2);
}

// A view that counts the scroll-bar broadcasts its group hears.
struct Listener : View {
  explicit Listener(const Rect& r) : View(r) {}
  void draw(Canvas&) override {}
  void handleEvent(Event& e) override {
    if (e.type == EventType::Broadcast && e.command == cmScrollBarChanged) from = e.info;
  }
  void* from = nullptr;
};

TEST_F(ScrollBarTest, ValueChangeIsBroadcastToTheOwner) {
  auto* l = win->insert(std::make_unique<Listener>(Rect{1, 1, 2, 2}));
  vbar->setParams(3, 0, 10, 1, 1);
  EXPECT_EQ(l->from, vbar);
}

TEST_F(ScrollBarTest, DrawsArrowsPageAndThumbInTheWindowColours) {
  // Vertical bar: rows 1..12 of the window (screen rows 2..13), column 29; track 10 cells.
  struct Case {
    int value, thumbRow;
  };
  const Case cases[] = {{0, 1}, {100, 10}, {50, 6}, {1, 1}};
  for (const Case& c : cases) {
    vbar->setParams(c.value, 0, 100, 10, 1);
    app.drawScreen();
    const CellBuffer& s = driver.screen();
    EXPECT_EQ(vbar->thumbPos(), c.thumbRow) << c.value;
    EXPECT_EQ(s.at(29, 2).ch, 0x1E);
    EXPECT_EQ(s.at(29, 13).ch, 0x1F);
    for (int r = 1; r <= 10; ++r)
      EXPECT_EQ(s.at(29, 2 + r).ch, r == c.thumbRow ? 0xFE : 0xB1) << "value " << c.value;
    // Blue window: page = window 4 = application 11, arrows and thumb = 5 = 12.
    EXPECT_EQ(s.at(29, 3 + (c.thumbRow == 1 ? 1 : 0)).attr, 11);
    EXPECT_EQ(s.at(29, 2).attr, 12);
    EXPECT_EQ(s.at(29, 2 + c.thumbRow).attr, 12);
  }
  app.drawScreen();
  EXPECT_EQ(driver.screen().at(2, 14).ch, 0x11);
  EXPECT_EQ(driver.screen().at(27, 14).ch, 0x10);
}

TEST_F(ScrollBarTest, MouseStepsPagesDragsAndWheels) {
  // The bar's cells on screen: column 29, rows 2 (up arrow) to 13 (down arrow).
  auto click = [&](int row) {
    Event e = mouseDown(29, row);
    vbar->handleEvent(e);
    EXPECT_EQ(e.type, EventType::Nothing);
  };
  vbar->setParams(50, 0, 100, 10, 1);  // thumb on track cell 6 = screen row 8
  click(2);
  EXPECT_EQ(vbar->value(), 49);
  click(13);
  EXPECT_EQ(vbar->value(), 50);
  click(4);
  EXPECT_EQ(vbar->value(), 40);
  click(12);
  EXPECT_EQ(vbar->value(), 50);

  Event w = mouseWheel(29, 5, 1);
  vbar->handleEvent(w);
  EXPECT_EQ(vbar->value(), 53);

  // Dragging the thumb to the last track cell and releasing there gives the maximum.
  vbar->setParams(0, 0, 100, 10, 1);
  driver.push({mouseMove(29, 7), mouseMove(29, 12), mouseUp(29, 12)});
  click(3);
  EXPECT_EQ(vbar->value(), 100);
}

TEST_F(ScrollBarTest, RangesOfBillionsPlaceAndDragTheThumb) {
  // Two billion lines: value times track length is far beyond 32 bits.
  const int max = 2'000'000'000;
  vbar->setParams(max / 2, 0, max, 10, 1);
  EXPECT_EQ(vbar->thumbPos(), 6);
  vbar->setParams(max, 0, max, 10, 1);
  EXPECT_EQ(vbar->thumbPos(), 10);
  // The thumb (track cell 1, screen row 3) dragged to track cell 6 (row 8): 5/9 of the range.
  vbar->setParams(0, 0, max, 10, 1);
  driver.push({mouseMove(29, 8), mouseUp(29, 8)});
  Event down = mouseDown(29, 3);
  vbar->handleEvent(down);
  EXPECT_EQ(vbar->value(), 1'111'111'111);
}

}  // namespace
}  // namespace tui
