// Input lines: selection on a fresh value and on focus, the maximum length, the editing
// keys, sideways scrolling with its arrows, the cursor, colours and the mouse.

#include "tui/views/input_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"
#include "view_test_support.h"

namespace tui {
namespace {

// Gray dialog block from 32: input normal 19 = 50, selected 20 = 51, arrows 21 = 52.
constexpr Attr kInput = 50, kSelected = 51, kArrows = 52;

struct InputLineTest : ViewTest {
  Dialog* dlg = nullptr;
  InputLine* first = nullptr;
  InputLine* second = nullptr;

  void SetUp() override {
    // The desktop starts on screen row 1: the dialog's (0, 0) is screen (0, 1).
    dlg = app.desktop()->insert(std::make_unique<Dialog>(Rect{0, 0, 40, 10}, "d"));
    receiver = dlg;
    first = dlg->insert(std::make_unique<InputLine>(Rect{2, 2, 22, 3}, 100));  // screen row 3
    second = dlg->insert(std::make_unique<InputLine>(Rect{2, 4, 22, 5}, 4));
  }
  void type(std::string_view text) {
    for (unsigned char c : text) send(charDown(c));
  }
};

TEST_F(InputLineTest, FreshValueIsSelectedAndTheFirstKeyReplacesIt) {
  ASSERT_TRUE(first->focused());
  first->setData("0");
  EXPECT_EQ(first->selStart(), 0);
  EXPECT_EQ(first->selEnd(), 1);
  type("25");
  EXPECT_EQ(first->data(), "25");
}

TEST_F(InputLineTest, ReceivingTheFocusSelectsTheWholeText) {
  second->setData("12");
  type("abc");
  send(keyDown(kbTab));
  ASSERT_TRUE(second->focused());
  EXPECT_EQ(second->selEnd() - second->selStart(), 2);
  EXPECT_EQ(first->selEnd(), first->selStart()) << "the line left behind keeps no selection";
  type("7");
  EXPECT_EQ(second->data(), "7");
  send(keyDown(kbShiftTab));
  type("x");
  EXPECT_EQ(first->data(), "x");
}

TEST_F(InputLineTest, MaximumLengthRefusesFurtherTypingWithTheBell) {
  second->select();
  type("1200");
  EXPECT_EQ(driver.bells(), 0);
  type("0");  // 12000 typed quickly: the fifth key is refused, and the user hears it
  EXPECT_EQ(second->data(), "1200");
  EXPECT_EQ(driver.bells(), 1);
  Event e = send(charDown('O'));
  EXPECT_EQ(e.type, EventType::Nothing) << "a character beyond the maximum is still consumed";
  EXPECT_EQ(second->data(), "1200");
  EXPECT_EQ(driver.bells(), 2);
  // Overwriting within the text is no refusal.
  send(keyDown(kbHome));
  send(keyDown(kbIns));
  type("9");
  EXPECT_EQ(second->data(), "9200");
  EXPECT_EQ(driver.bells(), 2);
  second->setData("abcdefgh");
  EXPECT_EQ(second->data(), "abcd");
}

TEST_F(InputLineTest, EditingKeys) {
  const Event shiftRight = keyDown(kbRight, kmShift);
  struct Case {
    std::vector<Event> keys;
    std::string data;
    int cursor;
  };
  const std::vector<Case> cases = {
      {{keyDown(kbHome), keyDown(kbDel)}, "bcdef", 0},
      {{keyDown(kbEnd), keyDown(kbBack)}, "abcde", 5},
      {{keyDown(kbHome), keyDown(kbRight), keyDown(kbRight), charDown('X')}, "abXcdef", 3},
      {{keyDown(kbLeft), keyDown(kbBack)}, "abcdf", 4},
      {{keyDown(kbBack)}, "", 0},
      {{keyDown(kbDel)}, "", 0},
      {{keyDown(kbHome), keyDown(kbBack)}, "abcdef", 0},
      {{keyDown(kbEnd), keyDown(kbDel)}, "abcdef", 6},
      {{keyDown(kbIns), keyDown(kbHome), charDown('X'), charDown('Y')}, "XYcdef", 2},
      {{keyDown(kbHome), shiftRight, shiftRight, keyDown(kbDel)}, "cdef", 0},
      {{keyDown(kbHome), shiftRight, charDown('Z')}, "Zbcdef", 1},
      {{charDown(' ')}, " ", 1},
      {{charDown(0xE1)}, "\xE1", 1},
  };
  for (const Case& c : cases) {
    first->setData("abcdef");
    if (first->overwrite()) send(keyDown(kbIns));
    std::string trace;
    for (const Event& k : c.keys) {
      Event e = send(k);
      EXPECT_EQ(e.type, EventType::Nothing) << k;
      trace += (std::ostringstream() << k).str();
    }
    EXPECT_EQ(first->data(), c.data) << trace;
    EXPECT_EQ(first->cursorPos(), c.cursor) << trace;
  }
}

TEST_F(InputLineTest, OverwriteModeShowsABlockCursor) {
  send(keyDown(kbIns));
  EXPECT_TRUE(first->overwrite());
  EXPECT_TRUE(first->getState(sfBlockCursor));
  send(keyDown(kbIns));
  EXPECT_FALSE(first->getState(sfBlockCursor));
}

TEST_F(InputLineTest, LeavesNavigationAndCommandKeysToOthers) {
  first->setData("abc");
  const KeyCode keys[] = {kbTab, kbShiftTab, kbEnter, kbEsc,  kbAltX, altKey('F'),
                          kbF1,  kbF10,      kbUp,    kbDown, kbPgUp, ctrlKey('c')};
  for (KeyCode k : keys) {
    Event e = keyDown(k);
    first->handleEvent(e);
    EXPECT_EQ(e.type, EventType::KeyDown) << e;
  }
  EXPECT_EQ(first->data(), "abc");
}

TEST_F(InputLineTest, LongTextScrollsSidewaysAndKeepsTheCursorVisible) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>('a' + i % 26);
  type(text);
  ASSERT_EQ(first->data(), text);
  // 18 text cells between the arrow cells: the cursor behind the last character takes the
  // last of them.
  EXPECT_EQ(first->firstPos(), 83);
  app.drawScreen();
  const CellBuffer& s = driver.screen();
  EXPECT_TRUE(driver.cursorVisible());
  EXPECT_EQ(driver.cursor(), (Point{2 + 18, 3}));
  EXPECT_EQ(s.at(2, 3).ch, 0x11);
  EXPECT_EQ(s.at(2, 3).attr, kArrows);
  EXPECT_EQ(s.at(3, 3).ch, static_cast<std::uint8_t>(text[83]));
  EXPECT_EQ(s.at(19, 3).ch, static_cast<std::uint8_t>(text[99]));
  EXPECT_EQ(s.at(20, 3).ch, ' ');
  EXPECT_EQ(s.at(21, 3).ch, ' ') << "nothing hidden on the right";

  send(keyDown(kbHome));
  app.drawScreen();
  EXPECT_EQ(first->firstPos(), 0);
  EXPECT_EQ(driver.cursor(), (Point{3, 3}));
  EXPECT_EQ(s.at(2, 3).ch, ' ');
  EXPECT_EQ(s.at(3, 3).ch, 'a');
  EXPECT_EQ(s.at(20, 3).ch, static_cast<std::uint8_t>(text[17]));
  EXPECT_EQ(s.at(21, 3).ch, 0x10);
  EXPECT_EQ(s.at(21, 3).attr, kArrows);

  for (int i = 0; i < 20; ++i) send(keyDown(kbRight));
  EXPECT_EQ(first->cursorPos(), 20);
  EXPECT_EQ(first->firstPos(), 3);
}

TEST_F(InputLineTest, PasteIsTypedTextWithBlanksForLineEndsAndIsCutWhereTheLineIsFull) {
  struct {
    const char* name;
    std::string before;
    std::string pasted;
    int maxLenLine;  // 0 the long line, 1 the line of 4
    std::string after;
    int bells;
  } cases[] = {
      {"three lines", "", "Pens\nPencils\nRulers\n", 0, "Pens Pencils Rulers", 0},
      {"tabs", "", "a\tb", 0, "a b", 0},
      {"replaces the selected value", "0", "25", 1, "25", 0},
      {"cut as typing would be", "", "12000", 1, "1200", 1},
      {"cut once, one bell", "", "123456789", 1, "1234", 1},
      {"only line ends", "x", "\n\n", 1, "x", 0},
  };
  for (const auto& c : cases) {
    InputLine* line = c.maxLenLine ? second : first;
    line->select();
    line->setData(c.before);
    const int bellsBefore = driver.bells();
    Event e = send(paste(c.pasted));
    EXPECT_EQ(e.type, EventType::Nothing) << c.name;
    EXPECT_EQ(line->data(), c.after) << c.name;
    EXPECT_EQ(driver.bells() - bellsBefore, c.bells) << c.name;
  }
}

TEST_F(InputLineTest, SelectionShowsOnlyWhileTheLineHasTheFocus) {
  first->setData("abc");
  second->setData("12");  // filled, never focused
  app.drawScreen();
  const CellBuffer& s = driver.screen();
  EXPECT_EQ(s.at(3, 3).attr, kSelected);
  EXPECT_EQ(s.at(3, 5).attr, kInput) << "an unfocused line shows no selection";
  EXPECT_EQ(s.at(4, 5).attr, kInput);
  second->select();  // the focus moves: the new line is wholly selected, the old one plain
  app.drawScreen();
  EXPECT_EQ(s.at(3, 5).attr, kSelected);
  EXPECT_EQ(s.at(3, 3).attr, kInput);
}

TEST_F(InputLineTest, SelectedTextHasItsOwnColour) {
  first->setData("abc");
  app.drawScreen();
  const CellBuffer& s = driver.screen();
  EXPECT_EQ(s.at(3, 3).attr, kSelected);
  EXPECT_EQ(s.at(5, 3).attr, kSelected);
  EXPECT_EQ(s.at(6, 3).attr, kInput);
  send(keyDown(kbEnd));
  app.drawScreen();
  EXPECT_EQ(s.at(3, 3).attr, kInput);
}

TEST_F(InputLineTest, MouseClickPlacesTheCursorDoubleClickSelectsAllDragSelects) {
  first->setData("abcdef");
  // Text starts at screen column 3; a click on 'd' (column 6) puts the cursor before it.
  driver.push(mouseUp(6, 3));
  send(mouseDown(6, 3));
  EXPECT_EQ(first->cursorPos(), 3);
  EXPECT_EQ(first->selStart(), first->selEnd());

  send(mouseDown(6, 3, mbLeft, true));
  EXPECT_EQ(first->selStart(), 0);
  EXPECT_EQ(first->selEnd(), 6);

  driver.push({mouseMove(5, 3), mouseMove(7, 3), mouseUp(7, 3)});
  send(mouseDown(4, 3));
  EXPECT_EQ(first->selStart(), 1);
  EXPECT_EQ(first->selEnd(), 4);
  EXPECT_EQ(first->cursorPos(), 4);

  // A click on the other line moves the focus there and places the cursor.
  second->setData("xyz");
  driver.push(mouseUp(4, 5));
  send(mouseDown(4, 5));
  EXPECT_TRUE(second->focused());
  EXPECT_EQ(second->cursorPos(), 1);
  EXPECT_EQ(second->selStart(), second->selEnd());
}

TEST_F(InputLineTest, DraggingOnOrBeyondAnEdgeScrollsOneCharacterAStep) {
  // 18 text cells, screen columns 3..20; the arrows' columns are 2 and 21.
  first->setData(std::string(40, 'x'));
  send(keyDown(kbHome));
  struct Step {
    Event move;
    int cursor, firstPos;
  };
  const Step steps[] = {
      {mouseMove(10, 3), 7, 0},   // inside: the cell's character
      {mouseMove(21, 3), 18, 1},  // the right arrow: one past the last cell shown
      {mouseMove(30, 3), 19, 2},  // beyond it: the same
      {mouseMove(21, 3), 20, 3},
      {mouseMove(2, 3), 2, 2},  // the left arrow: one before the first cell shown
      {mouseMove(0, 3), 1, 1},
      {mouseMove(5, 3), 3, 1},
  };
  // The press at column 4 (before character 1) anchors the selection; each step is checked
  // once the line has taken it.
  for (const Step& step : steps) {
    driver.push(step.move);
    driver.then([&, step] {
      EXPECT_EQ(first->cursorPos(), step.cursor) << step.move;
      EXPECT_EQ(first->firstPos(), step.firstPos) << step.move;
      EXPECT_EQ(first->selStart(), std::min(1, step.cursor)) << step.move;
      EXPECT_EQ(first->selEnd(), std::max(1, step.cursor)) << step.move;
    });
  }
  driver.push(mouseUp(5, 3));
  send(mouseDown(4, 3));
  EXPECT_EQ(first->cursorPos(), 3);
  EXPECT_EQ(first->selStart(), 1);
  EXPECT_EQ(first->selEnd(), 3);
}

TEST(InputLineModal, TypingInARunningDialogReplacesTheValuesAndShowsTheCursor) {
  HeadlessDriver driver{80, 25};
  Application app{driver};
  auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 8}, "Entry");
  auto* qty = d->insert(std::make_unique<InputLine>(Rect{2, 2, 22, 3}, 4));
  auto* remark = d->insert(std::make_unique<InputLine>(Rect{2, 4, 22, 5}, 80));
  d->insert(std::make_unique<Button>(Rect{25, 5, 35, 7}, "~O~K", cmOK, bfDefault));
  qty->setData("0");
  remark->setData("old");
  std::string q, r;
  Point cursor;
  bool cursorShown = false;
  driver.type("25").push(keyDown(kbTab)).type("box of 10").then([&] {
    q = qty->data();
    r = remark->data();
    cursor = driver.cursor();
    cursorShown = driver.cursorVisible();
  });
  driver.push(keyDown(kbEnter));
  EXPECT_EQ(app.executeDialog(std::move(d)), cmOK);
  EXPECT_EQ(q, "25");
  EXPECT_EQ(r, "box of 10");
  EXPECT_TRUE(cursorShown);
  // The dialog is not centred: its (0, 0) is screen (0, 1). The remark's text starts one
  // column in; the cursor stands behind its 9 characters.
  EXPECT_EQ(cursor, (Point{2 + 1 + 9, 1 + 4}));
}

TEST(InputLineModal, APasteNeitherPressesTheDefaultButtonNorMovesTheFocus) {
  HeadlessDriver driver{80, 25};
  Application app{driver};
  auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 8}, "Add");
  auto* description = d->insert(std::make_unique<InputLine>(Rect{2, 2, 22, 3}, 80));
  d->insert(std::make_unique<InputLine>(Rect{2, 4, 22, 5}, 4));
  d->insert(std::make_unique<Button>(Rect{25, 5, 35, 7}, "~O~K", cmOK, bfDefault));
  std::string text;
  bool stillOnDescription = false;
  // The pasted "O" and the line ends would press OK if they were keys.
  driver.push(paste("Pens\nO\n\tK")).then([&] {
    text = description->data();
    stillOnDescription = description->focused();
  });
  driver.push(keyDown(kbEsc));
  EXPECT_EQ(app.executeDialog(std::move(d)), cmCancel);
  EXPECT_EQ(text, "Pens O  K");
  EXPECT_TRUE(stillOnDescription);
}

}  // namespace
}  // namespace tui
