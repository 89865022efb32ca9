// The item picker's filter as one types: the list narrowed to the descriptions that hold every
// word, "n of m" beside it, the focus kept on the same item, the whole list back when cleared,
// no line and no choice when nothing matches, and the find line's steps within what is shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "dialog_test_support.h"
#include "dialogs/item_picker.h"
#include "stock/item_list.h"
#include "support/screen_compare.h"
#include "tui/views/desktop.h"
#include "tui/views/input_line.h"

namespace qb::test {
namespace {

using tui::keyDown;

// The dialog's columns 2..71 on screen rows 1..22: all but the list's scroll bar (whose thumb
// follows the focus) and the right border.
constexpr tui::Rect LeftOfTheBar{2, 1, 72, 23};

// The picker as it shows `lines` (descriptions with their quantities) under the filter `filter`
// with the count `count`.
std::string PickerShowing(const std::vector<std::pair<std::string, int>>& lines,
                          const std::string& filter, const std::string& count) {
  auto padded = [](std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
  };
  std::string s =
      "\n╔═[■]════════════════════════ Stationery List ════════════════════════\n"
      "║\n"
      "║  Description                                               Quantity\n";
  for (std::size_t i = 0; i < 11; ++i) {
    if (i < lines.size()) {
      const std::string quantity = std::to_string(lines[i].second);
      s += "║   " + codepage::cp437ToUtf8(padded(lines[i].first, 54)) + "    " +
           std::string(7 - quantity.size(), ' ') + quantity + "\n";
    } else {
      s += "║\n";
    }
  }
  s += "║\n"
       "║  Find (case-sensitive)\n"
       "║  Filter (any words)      " +
       codepage::cp437ToUtf8(padded(filter, 29)) + count +
       "\n"
       "║  Press <F> to search; <Enter> to select; <Esc> to cancel\n"
       "║  Press <Alt+L> to filter by any words\n"
       "║                                                    OK    ▄  Cancel\n"
       "║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀\n"
       "╚═════════════════════════════════════════════════════════════════════\n";
  return s;
}

class ItemPickerFilterTest : public DialogTest {
 protected:
  // Records 1 Ballpoint pen, 2 Pencil HB, 3 BÜRO-Klammern (Ü is 0x9A), 4 Stapler; listed
  // Ballpoint, BÜRO, Pencil, Stapler.
  void SetUp() override {
    DialogTest::SetUp();
    MakeRegister({MakeRecord("AAAAAAAA.LOG", "Ballpoint pen, blue", 10),
                  MakeRecord("BBBBBBBB.LOG", "Pencil HB", 12),
                  MakeRecord("CCCCCCCC.LOG", "B\x9ARO-Klammern", 3),
                  MakeRecord("DDDDDDDD.LOG", "Stapler", 1)});
  }
  ItemPickerDialog* picker() const {
    for (const auto& v : app.desktop()->children())
      if (auto* p = dynamic_cast<ItemPickerDialog*>(v.get())) return p;
    return nullptr;
  }
  const std::pair<std::string, int> ballpoint{"Ballpoint pen, blue", 10}, pencil{"Pencil HB", 12},
      buro{"B\x9ARO-Klammern", 3}, stapler{"Stapler", 1};
};

TEST_F(ItemPickerFilterTest, NarrowsAsOneTypesAndKeepsTheFocusedItem) {
  struct Step {
    std::vector<tui::Event> keys;
    std::string filter;
    std::vector<std::pair<std::string, int>> lines;
    std::string count;
    int focused;  // the focused line of those shown
  };
  const auto bs = keyDown(tui::kbBack);
  const std::vector<Step> steps = {
      // Down twice in the list: Pencil HB; Alt+L goes to the filter.
      {{keyDown(tui::kbDown), keyDown(tui::kbDown), keyDown(tui::altKey('l'))},
       "",
       {ballpoint, buro, pencil, stapler},
       "4 of 4",
       2},
      {Typed("p"), "p", {ballpoint, pencil, stapler}, "3 of 4", 1},
      {Typed("en"), "pen", {ballpoint, pencil}, "2 of 4", 1},
      {Typed(" BLUE"), "pen BLUE", {ballpoint}, "1 of 4", 0},
      {{bs, bs, bs, bs, bs}, "pen", {ballpoint, pencil}, "2 of 4", 0},
      // Cleared: the whole list, on the item focused last.
      {{bs, bs, bs}, "", {ballpoint, buro, pencil, stapler}, "4 of 4", 0},
      {Typed("b\x81ro"), "b\x81ro", {buro}, "1 of 4", 0},
      {{bs, bs, bs, bs}, "", {ballpoint, buro, pencil, stapler}, "4 of 4", 1},
      {Typed("ink"), "ink", {}, "0 of 4", 0},
  };
  for (const Step& step : steps) {
    for (const tui::Event& e : step.keys) driver.push(e);
    driver.then([&] {
      SCOPED_TRACE("filter '" + step.filter + "'");
      ItemPickerDialog* p = picker();
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(p->filterLine().focused());
      EXPECT_EQ(p->listBox().focusedItem(), step.focused);
      expectScreen(driver, LeftOfTheBar, PickerShowing(step.lines, step.filter, step.count));
    });
  }
  // No line shown: OK chooses nothing.
  driver.push(keyDown(tui::kbEnter));
  EXPECT_EQ(PickItem(app), 0);
  EXPECT_TRUE(driver.scriptDone());
  EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(ItemPickerFilterTest, OkChoosesTheFocusedItemOfThoseShown) {
  struct Case {
    const char* name;
    std::vector<tui::Event> keys;
    std::uint16_t chosen;
  };
  const auto altL = keyDown(tui::altKey('l'));
  const auto enter = keyDown(tui::kbEnter);
  const Case cases[] = {
      {"the first shown", Joined({{altL}, Typed("pen"), {enter}}), 1},
      {"Shift+Tab to the find line, then Enter",
       Joined({{altL}, Typed("pen"), {keyDown(tui::kbShiftTab), enter}}), 1},
      // Tab goes from the filter to OK, Cancel, the list; Down there moves among those shown.
      {"down among those shown",
       Joined({{altL},
               Typed("pen"),
               {keyDown(tui::kbTab), keyDown(tui::kbTab)},
               {keyDown(tui::kbTab), keyDown(tui::kbDown), enter}}),
       2},
      // The find line's step lands on the first shown line at or after its own line.
      {"find among those shown",
       Joined({{altL}, Typed("pen"), {keyDown(tui::altKey('f'))}, Typed("Bz"), {enter}}), 2},
      // Down in the filter line moves among those shown too, the filter keeping the focus.
      {"down from the filter line", Joined({{altL}, Typed("pen"), {keyDown(tui::kbDown), enter}}),
       2},
      {"PgDn and Up from the filter line",
       Joined({{altL}, Typed("p"), {keyDown(tui::kbPgDn), keyDown(tui::kbUp), enter}}), 2},
      {"cleared, on the same item",
       Joined({{keyDown(tui::kbEnd), altL},
               Typed("xy"),
               {keyDown(tui::kbBack), keyDown(tui::kbBack), enter}}),
       4},
  };
  for (const Case& c : cases) {
    for (const tui::Event& e : c.keys) driver.push(e);
    EXPECT_EQ(PickItem(app), c.chosen) << c.name;
    EXPECT_TRUE(driver.scriptDone()) << c.name;
  }
}

}  // namespace
}  // namespace qb::test
