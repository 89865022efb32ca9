// The item entry dialog: what it shows, how typed text comes back, the invalid-quantity
// report, the inputs' limits and stored values that do not fit the usual widths.

#include "dialogs/item_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "stock/stock_file.h"
#include "support/screen_compare.h"

namespace qb::test {
namespace {

using tui::Event;
using tui::keyDown;

// The 75 x 13 dialog centred on the 80 x 23 desktop: columns 2..76, screen rows 6..18. Input
// texts start one column into the input: the quantity's at (20, 12).
constexpr tui::Rect Box{2, 6, 77, 19};
constexpr int InputX = 20;
constexpr int QuantityY = 12;

const std::string Invalid = "Quantity is invalid. Stationery not added nor modified.";

class ItemDialogTest : public DialogTest {
 protected:
  // Types `events` into a dialog started from `description` and `quantity`.
  tui::Command run(std::vector<Event> events, std::string& description, std::int16_t& quantity) {
    for (const Event& e : events) driver.push(e);
    return EnterItem(app, description, quantity);
  }
};

TEST_F(ItemDialogTest, ShowsItemNumberValuesLabelsAndHint) {
  CurrentItem = 1;
  std::string description;
  std::int16_t quantity = 0;
  bool seen = false;
  driver.then([&] {
    seen = true;
    expectScreen(driver, Box, R"(
╔═[■]══════════════════════════ Stationery ═══════════════════════════════╗
║                                                                         ║
║  Item          1                                                        ║
║                                                                         ║
║  Description                                                            ║
║                                                                         ║
║  Quantity       0                                                       ║
║                                                                         ║
║  Press <Tab> for next field, <Shift>+<Tab> for previous field.          ║
║                                                                         ║
║                                                    OK    ▄  Cancel  ▄   ║
║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║
╚═════════════════════════════════════════════════════════════════════════╝
)");
  });
  driver.push(keyDown(tui::kbEsc));
  EXPECT_EQ(EnterItem(app, description, quantity), tui::cmCancel);
  EXPECT_TRUE(seen);
  EXPECT_EQ(quantity, 0);
  EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(ItemDialogTest, TypedValuesComeBack) {
  struct Case {
    std::string name;
    std::vector<Event> events;
    tui::Command result;
    std::int16_t quantity;
    std::string description;
    bool invalid;
  };
  const std::vector<Event> tab = {keyDown(tui::kbTab)}, enter = {keyDown(tui::kbEnter)},
                           esc = {keyDown(tui::kbEsc)}, back = {keyDown(tui::kbBack)};
  const std::vector<Case> cases = {
      // The first key replaces the selected text of a freshly focused input.
      {"first key replaces", Joined({Typed("Ink"), tab, Typed("12"), enter}), tui::cmOK, 12, "Ink",
       false},
      {"leading blank", Joined({tab, Typed(" 12"), enter}), tui::cmOK, 12, "Old", false},
      {"trailing blank", Joined({tab, Typed("12 "), enter, enter}), tui::cmCancel, 0, "Old", true},
      {"minus", Joined({tab, Typed("-5"), enter}), tui::cmOK, -5, "Old", false},
      {"hex", Joined({tab, Typed("$1F"), enter}), tui::cmOK, 31, "Old", false},
      {"letters", Joined({tab, Typed("1x"), enter, enter}), tui::cmCancel, 0, "Old", true},
      {"emptied then Esc", Joined({tab, back, esc, enter}), tui::cmCancel, 0, "Old", true},
      {"untouched OK", enter, tui::cmOK, 7, "Old", false},
      {"Cancel keeps inputs",
       Joined({Typed("New"), tab, Typed("9"), {tui::keyDown(tui::altKey('c'))}}), tui::cmCancel, 9,
       "New", false},
      {"OK button by Tab", Joined({tab, tab, {keyDown(tui::kbSpace)}}), tui::cmOK, 7, "Old", false},
  };
  CurrentItem = 3;
  for (const Case& c : cases) {
    boxes.messages.clear();
    std::string description = "Old";
    std::int16_t quantity = 7;
    EXPECT_EQ(run(c.events, description, quantity), c.result) << c.name;
    EXPECT_EQ(quantity, c.quantity) << c.name;
    EXPECT_EQ(description, c.description) << c.name;
    EXPECT_EQ(boxes.messages,
              c.invalid ? std::vector<std::string>{Invalid} : std::vector<std::string>{})
        << c.name;
    EXPECT_TRUE(driver.scriptDone()) << c.name;
  }
}

TEST_F(ItemDialogTest, InvalidQuantityShowsTheErrorBoxOverTheDialog) {
  CurrentItem = 1;
  std::string description = "Pen";
  std::int16_t quantity = 4;
  bool seen = false;
  driver.push({keyDown(tui::kbTab), keyDown(tui::kbBack), keyDown(tui::kbEsc)}).then([&] {
    seen = true;
    expectScreen(driver, Box, R"(
┌────────────────────────────── Stationery ───────────────────────────────┐
│                                                                         │
│  Item          1╔═[■]═══════════ Error ════════════════╗                │
│                 ║                                      ║                │
│  Description    ║  Quantity is invalid. Stationery not ║                │
│                 ║  added nor modified.                 ║                │
│  Quantity       ║                                      ║                │
│                 ║                                      ║                │
│  Press <Tab> for║              ►  OK   ◄▄              ║field.          │
│                 ║               ▀▀▀▀▀▀▀▀▀              ║                │
│                 ╚══════════════════════════════════════╝ ▄  Cancel  ▄   │
│                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   │
└─────────────────────────────────────────────────────────────────────────┘
)");
  });
  driver.push(keyDown(tui::kbEnter));
  EXPECT_EQ(EnterItem(app, description, quantity), tui::cmCancel);
  EXPECT_TRUE(seen);
  EXPECT_EQ(quantity, 0);
}

TEST_F(ItemDialogTest, InputsStopAtTheirMaximumLength) {
  CurrentItem = 1;
  std::string description;
  std::int16_t quantity = 0;
  const std::vector<Event> events = Joined({Typed(std::string(90, 'd')),
                                            {keyDown(tui::kbTab)},
                                            Typed("123456"),
                                            {keyDown(tui::kbEnter)}});
  EXPECT_EQ(run(events, description, quantity), tui::cmOK);
  EXPECT_EQ(description, std::string(80, 'd'));
  EXPECT_EQ(quantity, 1234);
}

TEST_F(ItemDialogTest, StoredValuesWiderThanTheInputsComeBackUnchanged) {
  // Movements can take a quantity beyond four characters; the record can hold a description
  // of 255. Untouched, both must come back as they were, so Edit still stores the record.
  CurrentItem = 2;
  for (std::int16_t stored : {std::int16_t{12345}, std::int16_t{-1000}, std::int16_t{-32768}}) {
    std::string description(120, 'x');
    std::int16_t quantity = stored;
    std::string shown;
    driver.then([&] { shown = cells(InputX, QuantityY, 7); }).push(keyDown(tui::kbEnter));
    EXPECT_EQ(EnterItem(app, description, quantity), tui::cmOK) << stored;
    EXPECT_EQ(quantity, stored);
    EXPECT_EQ(description, std::string(120, 'x'));
    std::string expected = std::to_string(stored);
    expected.resize(7, ' ');
    EXPECT_EQ(shown, expected);
  }
  // A typed value out of the 16-bit range is refused, not wrapped.
  std::string description = "Pad";
  std::int16_t quantity = 12345;
  driver.push(keyDown(tui::kbTab))
      .type("99999")
      .push(keyDown(tui::kbEnter))
      .push(keyDown(tui::kbEnter));
  EXPECT_EQ(EnterItem(app, description, quantity), tui::cmCancel);
  EXPECT_EQ(quantity, 0);
  EXPECT_EQ(boxes.messages, std::vector<std::string>{Invalid});
}

TEST(QuantityHelpers, InputLength) {
  EXPECT_EQ(QuantityInputLength(0), 4);
  EXPECT_EQ(QuantityInputLength(9999), 4);
  EXPECT_EQ(QuantityInputLength(-999), 4);
  EXPECT_EQ(QuantityInputLength(-1000), 5);
  EXPECT_EQ(QuantityInputLength(-32768), 6);
}

}  // namespace
}  // namespace qb::test
