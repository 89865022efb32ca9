// The movement dialog's balance row: the quantity on hand and, as one types, the balance the
// booking would leave, or that the quantity is invalid or would pass the register's limits;
// the whole dialog is compared after each key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "dialogs/movement_dialog.h"
#include "support/screen_compare.h"

namespace qb::test {
namespace {

using tui::keyDown;

// The dialog on the 80 x 23 desktop, screen rows 7..18 below its title row, with the quantity
// input's text and the balance row's text put in.
std::string DialogShowing(const std::string& quantity, const std::string& balance) {
  // Cuts as well as pads, because resize works both ways: a text longer than the width would lose
  // its end. It counts bytes, so only plain ASCII may pass through it, not the box-drawing
  // characters.
  auto padded = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  };
  // Every row must come to 73 columns between the borders. The quantity row has 17 fixed columns
  // and 56 padded ones, the balance row 16 blank and 57 padded, so the balance starts one column
  // left of the typed quantity.
  return "\n"
         "║                                                                         ║\n"
         "║  Stationery    Pencil HB                                                ║\n"
         "║                                                                         ║\n"
         "║  Quantity       " +
         padded(quantity, 56) +
         "║\n"
         "║" +
         padded("", 16) + padded(balance, 57) +
         "║\n"
         "║  Remark                                                                 ║\n"
         "║                                                                         ║\n"
         "║  Press <Tab> for next field, <Shift>+<Tab> for previous field.          ║\n"
         "║                                                                         ║\n"
         "║                                                    OK    ▄  Cancel  ▄   ║\n"
         "║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║\n"
         "╚═════════════════════════════════════════════════════════════════════════╝\n";
}

class MovementBalanceTest : public DialogTest {};

// Each case opens one dialog. Its steps build on one another: in the first, 5 replaces the initial
// 0, 0 makes it 50, two Backspaces empty it and -3 starts afresh, which under In lowers 120 to
// 117.
TEST_F(MovementBalanceTest, TheBalanceRowFollowsTheQuantityAsOneTypes) {
  struct Step {
    // May be empty, for a look at the dialog before the first key.
    std::vector<tui::Event> keys;
    std::string quantity, balance;
  };
  struct Case {
    const char* name;
    int onHand;
    bool in;  // In, else Out
    std::vector<Step> steps;
  };
  const auto bs = keyDown(tui::kbBack);
  const Case cases[] = {
      {"In",
       120,
       true,
       {{{}, "0", "On hand 120, balance after 120"},
        {Typed("5"), "5", "On hand 120, balance after 125"},
        {Typed("0"), "50", "On hand 120, balance after 170"},
        {{bs, bs}, "", "On hand 120, the quantity is invalid"},
        {Typed("-3"), "-3", "On hand 120, balance after 117"}}},
      {"Out below zero", 120, false, {{Typed("200"), "200", "On hand 120, balance after -80"}}},
      {"In past the top",
       30000,
       true,
       {{Typed("2767"), "2767", "On hand 30000, balance after 32767"},
        {{bs}, "276", "On hand 30000, balance after 30276"},
        {{bs, bs, bs}, "", "On hand 30000, the quantity is invalid"},
        {Typed("9999"), "9999", "On hand 30000, balance after 39999, past 32767"}}},
      {"Out past the bottom",
       -30000,
       false,
       {{Typed("5000"), "5000", "On hand -30000, balance after -35000, past -32768"}}},
      {"not a number", 7, true, {{Typed("x"), "x", "On hand 7, the quantity is invalid"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sum is worked out in int, so 30000 + 9999 gives 39999 instead of wrapping in 16 bits,
    // and the row can still show by how much the limit is passed.
    const OnHandShown shown{c.onHand,
                            [&c](std::int16_t q) { return c.in ? c.onHand + q : c.onHand - q; }};
    for (const Step& step : c.steps) {
      // Nothing is handled yet: keys and checks only queue up here and run in this order inside
      // EnterMovement. The check keeps a reference to its step, which is sound because `cases`
      // outlives the call.
      for (const tui::Event& e : step.keys) driver.push(e);
      driver.then([&] {
        SCOPED_TRACE(step.quantity);
        expectScreen(driver, tui::Rect{2, 7, 77, 19}, DialogShowing(step.quantity, step.balance));
      });
    }
    driver.push(keyDown(tui::kbEsc));
    boxes.messages.clear();
    EnterMovement(app, c.in ? "In" : "Out", "Pencil HB", {}, shown);
    // Guards against a check that was queued but never reached, which would otherwise pass
    // unnoticed.
    EXPECT_TRUE(driver.scriptDone());
  }
}

// Calls BalanceText directly, with no dialog. One step apart on either side: 32000 + 767 is 32767
// and gets no remark, 768 more gives 32768 and does; downwards -32768 is still within and -32769
// is past.
TEST(BalanceTextTest, TheLimitsThemselvesAreWithin) {
  const OnHandShown up{32000, [](std::int16_t q) { return 32000 + q; }};
  EXPECT_EQ(BalanceText(up, "767"), "On hand 32000, balance after 32767");
  EXPECT_EQ(BalanceText(up, "768"), "On hand 32000, balance after 32768, past 32767");
  const OnHandShown down{-32000, [](std::int16_t q) { return -32000 - q; }};
  EXPECT_EQ(BalanceText(down, "768"), "On hand -32000, balance after -32768");
  EXPECT_EQ(BalanceText(down, "769"), "On hand -32000, balance after -32769, past -32768");
}

}  // namespace
}  // namespace qb::test
