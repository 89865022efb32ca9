// List boxes: the focus and top-line rules, the position beyond the last line, the marked
// line while another control has the focus, keys, mouse, wheel and the scroll bar.

#include "tui/views/list_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"
#include "tui/views/input_line.h"
#include "tui/views/scroll_bar.h"
#include "view_test_support.h"

namespace tui {
namespace {

// Gray dialog block from 32: list normal 26 = 57, focused 27 = 58, selected 28 = 59.
constexpr Attr kNormal = 57, kFocused = 58, kMarked = 59;

// Records the broadcasts its group hears.
struct Listener : View {
  // Empty bounds and an empty draw keep the listener from changing what the drawing tests read
  // from the screen.
  Listener() : View(Rect{0, 0, 0, 0}) {}
  void draw(Canvas&) override {}
  void handleEvent(Event& e) override {
    // Recorded but not cleared, so the broadcast still reaches views that come after this one.
    if (e.type == EventType::Broadcast) heard.push_back(e.command);
  }
  int count(Command c) const { return static_cast<int>(std::count(heard.begin(), heard.end(), c)); }
  std::vector<Command> heard;
};

std::vector<std::string> numberedLines(int n) {
  std::vector<std::string> v;
  char buf[16];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "Line %02d", i);
    v.emplace_back(buf);
  }
  return v;
}

// A dialog with twenty lines in a list of five rows, a scroll bar, an input line to take the focus
// away, a button with the hot letter O, and a listener for broadcasts. The list keeps a pointer to
// the items, so they must stay alive while it shows them.
struct ListBoxTest : ViewTest {
  std::vector<std::string> items = numberedLines(20);
  Dialog* dlg = nullptr;
  ScrollBar* bar = nullptr;
  ListBox* list = nullptr;
  InputLine* find = nullptr;
  Listener* ear = nullptr;

  // The list covers screen columns 3..39 and rows 3..7 (the desktop starts on row 1).
  static constexpr int kTop = 3;

  void SetUp() override {
    dlg = app.desktop()->insert(std::make_unique<Dialog>(Rect{0, 0, 50, 12}, "d"));
    receiver = dlg;
    // Created before the list, whose constructor needs the pointer to it.
    bar = dlg->insert(std::make_unique<ScrollBar>(Rect{40, 2, 41, 7}));
    list = dlg->insert(std::make_unique<ListBox>(Rect{3, 2, 40, 7}, 1, bar));
    find = dlg->insert(std::make_unique<InputLine>(Rect{3, 8, 30, 9}, 80));
    dlg->insert(std::make_unique<Button>(Rect{35, 9, 45, 11}, "~O~K", cmOK, bfDefault));
    ear = dlg->insert(std::make_unique<Listener>());
    list->setList(&items);
  }
  // Redraws and returns the driver's live buffer, not a snapshot: a reference kept from an earlier
  // call shows the later drawing too, so check one state before painting the next.
  const CellBuffer& paint() {
    app.drawScreen();
    return driver.screen();
  }
};

TEST_F(ListBoxTest, ShowsTheListItIsGivenFocusedOnTheFirstLine) {
  EXPECT_EQ(list->list(), &items) << "the list is shown, not copied";
  EXPECT_EQ(list->itemCount(), 20);
  EXPECT_EQ(list->focusedItem(), 0);
  EXPECT_EQ(list->topItem(), 0);
  EXPECT_TRUE(list->focused()) << "the first selectable control";
}

TEST_F(ListBoxTest, FocusMovesTheTopLineOnlyWhenItLeavesTheVisibleRows) {
  struct Case {
    int focus, expectedFocus, expectedTop;
  };
  // Applied in order; five rows are visible.
  const Case cases[] = {
      {4, 4, 0},    {5, 5, 1},    {9, 9, 5},    {7, 7, 5},  {5, 5, 5}, {2, 2, 2},
      {19, 19, 15}, {20, 20, 16}, {25, 20, 16}, {-3, 0, 0}, {6, 6, 2},
  };
  for (const Case& c : cases) {
    list->focusItem(c.focus);
    EXPECT_EQ(list->focusedItem(), c.expectedFocus) << "focusItem(" << c.focus << ")";
    EXPECT_EQ(list->topItem(), c.expectedTop) << "focusItem(" << c.focus << ")";
  }
}

TEST_F(ListBoxTest, DrawsFromOneColumnInAndMarksTheFocusedLine) {
  std::string longLine(60, 'x');
  for (int i = 0; i < 60; ++i) longLine[i] = static_cast<char>('A' + i % 26);
  // Changed in the vector after setList: the list reads the text through its pointer when it
  // draws, so it needs no notice.
  items[1] = longLine;
  list->focusItem(1);
  const CellBuffer& s = paint();
  EXPECT_EQ(s.rowBytes(kTop).substr(3, 8), " Line 00");
  EXPECT_EQ(s.at(3, kTop).attr, kNormal);
  // Width 37: 36 characters shown, from the second column to the last.
  EXPECT_EQ(s.rowBytes(kTop + 1).substr(4, 36), longLine.substr(0, 36));
  EXPECT_EQ(s.at(3, kTop + 1).attr, kFocused);
  EXPECT_EQ(s.at(39, kTop + 1).attr, kFocused);
  EXPECT_EQ(s.at(10, kTop + 2).attr, kNormal);

  // Another control has the focus: the line stays marked in the selected colour.
  find->select();
  const CellBuffer& t = paint();
  EXPECT_EQ(t.at(3, kTop + 1).attr, kMarked);
  EXPECT_EQ(t.at(39, kTop + 1).attr, kMarked);
  EXPECT_EQ(t.at(10, kTop).attr, kNormal);
}

TEST_F(ListBoxTest, PositionBeyondTheLastLineMarksNoLine) {
  items.resize(3);
  list->setList(&items);
  // With three lines the last is 2; 3 equals the count and is the highest position the list
  // accepts.
  list->focusItem(3);
  EXPECT_EQ(list->focusedItem(), 3);
  const CellBuffer& s = paint();
  for (int row = 0; row < 5; ++row)
    for (int x = 3; x < 40; ++x) EXPECT_EQ(s.at(x, kTop + row).attr, kNormal) << x << "," << row;
  EXPECT_EQ(s.rowBytes(kTop + 3).substr(3, 37), std::string(37, ' '));
}

TEST_F(ListBoxTest, KeysMoveTheFocusAndLettersAreLeftAlone) {
  struct Case {
    int from;
    KeyCode key;
    int expected;
  };
  const Case cases[] = {
      {10, kbUp, 9},   {10, kbDown, 11}, {10, kbPgUp, 5},     {10, kbPgDn, 15},
      {10, kbHome, 0}, {10, kbEnd, 19},  {10, kbCtrlPgUp, 0}, {10, kbCtrlPgDn, 19},
      {0, kbUp, 0},    {19, kbDown, 19}, {3, kbPgUp, 0},      {17, kbPgDn, 19},
      {20, kbUp, 19},  {20, kbDown, 20}, {10, kbLeft, 10},    {10, kbRight, 10},
  };
  for (const Case& c : cases) {
    list->focusItem(c.from);
    Event e = keyDown(c.key);
    list->handleEvent(e);
    EXPECT_EQ(list->focusedItem(), c.expected) << "from " << c.from << " " << keyDown(c.key);
    bool used = c.key != kbLeft && c.key != kbRight;
    EXPECT_EQ(e.type == EventType::Nothing, used) << keyDown(c.key);
  }
  list->focusItem(4);
  for (std::uint8_t ch : {'a', 'O', ' ', '7'}) {
    Event e = charDown(ch);
    list->handleEvent(e);
    EXPECT_EQ(e.type, EventType::KeyDown) << e;
    EXPECT_EQ(list->focusedItem(), 4);
  }
}

TEST_F(ListBoxTest, PlainLetterWithTheListFocusedReachesAButton) {
  // The list leaves the letter alone, the button takes it as its hot letter, and the resulting
  // command waits in the queue, where getEvent finds it.
  send(charDown('o'));
  Event next;
  ASSERT_TRUE(app.getEvent(next));
  EXPECT_TRUE(next.isCommand(cmOK)) << next;
}

TEST_F(ListBoxTest, ClickFocusesTheLineAndTakesTheFocus) {
  find->select();
  // The release is queued before the press is sent, because the list follows the mouse while it
  // handles the press and takes the later events from the driver.
  driver.push(mouseUp(10, kTop + 2));
  send(mouseDown(10, kTop + 2));
  EXPECT_TRUE(list->focused());
  EXPECT_EQ(list->focusedItem(), 2);

  // Dragging moves the focus; below the bottom edge the list scrolls.
  driver.push({mouseMove(10, kTop + 4), mouseMove(10, kTop + 5), mouseMove(10, kTop + 6),
               mouseUp(10, kTop + 6)});
  send(mouseDown(10, kTop));
  EXPECT_EQ(list->focusedItem(), 6);
  EXPECT_EQ(list->topItem(), 2);
}

TEST_F(ListBoxTest, DoubleClickFocusesAndChoosesNothing) {
  // Taken as a baseline so that broadcasts from setting up the list do not count.
  int before = ear->count(cmListItemFocused);
  send(mouseDown(10, kTop + 3, mbLeft, true));
  EXPECT_EQ(list->focusedItem(), 3);
  EXPECT_EQ(ear->count(cmListItemFocused), before + 1);
  EXPECT_EQ(ear->count(cmListItemSelected), 1);
  EXPECT_FALSE(app.terminating());
  driver.push(keyDown(kbEsc));  // what the queue holds next is the user's key, no command
  Event next;
  ASSERT_TRUE(app.getEvent(next));
  EXPECT_EQ(next.key, kbEsc);
}

TEST_F(ListBoxTest, WheelScrollsWithoutMovingTheFocus) {
  struct Case {
    int wheel, expectedTop;
  };
  // Applied in order, one notch being three lines: 0, 3, 6, back to 3 and 0, where another notch
  // up changes nothing. Five notches down then reach 15, the last top line that still fills all
  // five rows (20 - 5).
  const Case cases[] = {{1, 3}, {1, 6}, {-1, 3}, {-1, 0}, {-1, 0}, {5, 15}};
  for (const Case& c : cases) {
    for (int i = 0; i < std::abs(c.wheel); ++i)
      send(mouseWheel(10, kTop + 1, c.wheel > 0 ? 1 : -1));
    EXPECT_EQ(list->topItem(), c.expectedTop);
    EXPECT_EQ(list->focusedItem(), 0);
  }
}

TEST_F(ListBoxTest, ScrollBarFollowsTheFocusAndMovesIt) {
  list->focusItem(10);
  EXPECT_EQ(bar->value(), 10);
  EXPECT_EQ(bar->minValue(), 0);
  EXPECT_EQ(bar->maxValue(), 19);
  EXPECT_EQ(bar->pageStep(), 5);
  bar->setValue(15);
  EXPECT_EQ(list->focusedItem(), 15);
  EXPECT_EQ(list->topItem(), 11);
  // The position beyond the last line shows as the last line and stays where it is.
  list->focusItem(20);
  // The bar's range ends at 19, and its clamped value must not come back to the list and pull the
  // focus off position 20.
  EXPECT_EQ(bar->value(), 19);
  EXPECT_EQ(list->focusedItem(), 20);
  // A click on the bar gives the list the focus.
  find->select();
  send(mouseDown(40, kTop));  // the up arrow
  EXPECT_TRUE(list->focused());
  // The arrow steps from the bar's own value, 19, and not from the list's position 20, hence 18.
  EXPECT_EQ(list->focusedItem(), 18);
}

TEST_F(ListBoxTest, FocusChangesAreBroadcast) {
  // Drops what the setup broadcast. Of the three calls below, the second repeats the current line
  // and sends nothing, which leaves two.
  ear->heard.clear();
  list->focusItem(3);
  list->focusItem(3);
  list->focusItem(4);
  EXPECT_EQ(ear->count(cmListItemFocused), 2);
}

TEST_F(ListBoxTest, LongListIsShownInPlace) {
  std::vector<std::string> many = numberedLines(65535);
  list->setList(&many);
  list->focusItem(65534);
  EXPECT_EQ(list->topItem(), 65530);
  const CellBuffer& s = paint();
  EXPECT_EQ(s.rowBytes(kTop + 4).substr(4, 10), "Line 65534");
  EXPECT_EQ(s.at(4, kTop + 4).attr, kFocused);
  // The vector is local and is destroyed before the fixture's list, so the list must let go of it
  // here.
  list->setList(nullptr);
  EXPECT_EQ(list->itemCount(), 0);
}

// A list that serves its own lines.
struct Squares : ListBox {
  // No vector and no scroll bar: the count is set by hand, and the lines come from getText.
  Squares(const Rect& r) : ListBox(r, 2, nullptr) { setItemCount(12); }
  std::string getText(int i, int) const override { return std::to_string(i * i); }
};

TEST_F(ListBoxTest, DerivedListsAndColumns) {
  auto* sq = dlg->insert(std::make_unique<Squares>(Rect{3, 2, 23, 5}));  // 2 columns of 3
  sq->select();
  const CellBuffer& s = paint();
  // Columns of 10 cells: the first shows lines 0-2 and ends in a divider, the second 3-5.
  EXPECT_EQ(s.rowBytes(kTop + 1).substr(3, 20), " 1       \xB3 16       ");
  sq->focusItem(11);
  EXPECT_EQ(sq->topItem(), 6);
  Event left = keyDown(kbLeft);
  sq->handleEvent(left);
  // With several columns Left is used, and goes back one column of three lines: 11 - 3 = 8.
  EXPECT_EQ(sq->focusedItem(), 8);
}

}  // namespace
}  // namespace tui
