// Labels: the hot letter, its colours, and moving the focus to the link.

#include "tui/views/label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"
#include "tui/views/input_line.h"
#include "view_test_support.h"

namespace tui {
namespace {

// Gray dialog block from 32: label normal 7 = 38, selected 8 = 39, shortcut 9 = 40.
constexpr Attr kNormal = 38, kLit = 39, kHot = 40;

struct LabelTest : ViewTest {
  Dialog* dlg = nullptr;
  InputLine* other = nullptr;
  InputLine* find = nullptr;
  Label* label = nullptr;
  Label* plain = nullptr;
  Button* ok = nullptr;

  void SetUp() override {
    dlg = app.desktop()->insert(std::make_unique<Dialog>(Rect{0, 0, 50, 12}, "d"));
    receiver = dlg;
    other = dlg->insert(std::make_unique<InputLine>(Rect{20, 2, 40, 3}, 20));
    find = dlg->insert(std::make_unique<InputLine>(Rect{20, 4, 40, 5}, 20));
    // Screen row 5 (the desktop starts on row 1), text from screen column 3.
    label = dlg->insert(std::make_unique<Label>(Rect{2, 4, 19, 5}, "~F~ind", find));
    plain = dlg->insert(std::make_unique<Label>(Rect{2, 2, 19, 3}, "Description", other));
    ok = dlg->insert(std::make_unique<Button>(Rect{20, 8, 30, 10}, "~O~K", cmOK, bfDefault));
  }
};

TEST_F(LabelTest, AltLetterFocusesTheLinkFromAnyControl) {
  ASSERT_TRUE(other->focused());
  Event e = send(keyDown(altKey('F')));
  EXPECT_TRUE(find->focused());
  EXPECT_EQ(e.type, EventType::Nothing);
}

TEST_F(LabelTest, PlainLetterActsOnlyWhenTheFocusedControlLeavesIt) {
  // An input line types the letter itself.
  send(charDown('f'));
  EXPECT_TRUE(other->focused());
  EXPECT_EQ(other->data(), "f");
  // A button does not use it, so the label takes it, in either case.
  ok->select();
  send(charDown('f'));
  EXPECT_TRUE(find->focused());
  ok->select();
  send(charDown('F'));
  EXPECT_TRUE(find->focused());
  EXPECT_EQ(find->data(), "");
}

TEST_F(LabelTest, LabelWithoutTildesHasNoHotLetter) {
  ok->select();
  Event e = send(charDown('d'));
  EXPECT_TRUE(ok->focused());
  EXPECT_EQ(e.type, EventType::KeyDown);
  send(keyDown(altKey('D')));
  EXPECT_TRUE(ok->focused());
}

TEST_F(LabelTest, ClickFocusesTheLink) {
  send(mouseDown(5, 5));
  EXPECT_TRUE(find->focused());
  send(mouseDown(5, 3));
  EXPECT_TRUE(other->focused());
}

TEST_F(LabelTest, DrawsTheHotLetterAndLightsUpWithItsLink) {
  app.drawScreen();
  const CellBuffer& s = driver.screen();
  EXPECT_EQ(s.rowBytes(5).substr(2, 6), " Find ");
  EXPECT_EQ(s.at(3, 5).attr, kHot);
  EXPECT_EQ(s.at(4, 5).attr, kNormal);
  EXPECT_EQ(s.rowBytes(3).substr(2, 13), " Description ");
  EXPECT_EQ(s.at(3, 3).attr, kLit) << "its link has the focus";
  find->select();
  app.drawScreen();
  EXPECT_EQ(s.at(4, 5).attr, kLit);
  EXPECT_EQ(s.at(3, 5).attr, kHot);
  EXPECT_EQ(s.at(3, 3).attr, kNormal);
}

}  // namespace
}  // namespace tui
