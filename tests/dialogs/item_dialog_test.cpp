// The item entry dialog: what it shows, how typed text comes back, the invalid-quantity
// report, the inputs' limits and stored values that do not fit the usual widths.

#include "dialogs/item_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "stock/stock_file.h"
#include "support/screen_compare.h"

namespace qb {

// Lets GoogleTest print a failed comparison as {"Ink", 12} instead of raw bytes. It stands in qb,
// outside the test namespaces, because GoogleTest finds PrintTo by argument-dependent lookup.
void PrintTo(const ItemInput& v, std::ostream* os) {
  *os << "{\"" << v.description << "\", " << v.quantity << "}";
}

namespace test {
namespace {

using tui::Event;
using tui::keyDown;

// The 75 x 13 dialog centred on the 80 x 23 desktop: columns 2..76, screen rows 6..18. Input
// texts start one column into the input: the quantity's at (20, 12).
constexpr tui::Rect Box{2, 6, 77, 19};
// Screen coordinates, not dialog ones: the dialog starts at column 2, so the text lies 18 columns
// into it.
constexpr int InputX = 20;
// The dialog's top row 6 plus six rows: frame, blank, item, blank, description, blank.
constexpr int QuantityY = 12;

// The message as one unbroken string, which is how boxes.messages holds it. On screen the error
// box wraps it after "not".
const std::string Invalid = "Quantity is invalid. Stationery not added nor modified.";

// The order of calls matters here: the script is queued first, then EnterItem runs the dialog on
// it and returns once the dialog has closed. What has to be seen while the dialog is open must
// therefore be a step of the script.
class ItemDialogTest : public DialogTest {
 protected:
  // Types `events` into a dialog for item 3 started from `initial`.
  std::optional<ItemInput> run(std::vector<Event> events, const ItemInput& initial) {
    // The events must include the key that ends the dialog, and one more Enter where an error box
    // is expected.
    for (const Event& e : events) driver.push(e);
    return EnterItem(app, 3, initial);
  }
};

// An empty ItemInput shows a blank description and the quantity 0, not an empty quantity.
TEST_F(ItemDialogTest, ShowsItemNumberValuesLabelsAndHint) {
  // Set by the callback and checked at the end; without it, a callback that never ran would leave
  // the screen unchecked and the test green.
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
  // Queued after the callback, so the screen is compared before Esc closes the dialog.
  driver.push(keyDown(tui::kbEsc));
  EXPECT_EQ(EnterItem(app, 1, {}), std::nullopt);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(boxes.messages.empty());
}

// Each case starts from {"Old", 7}, so a field the script leaves alone must come back with that
// value. A refused quantity ends the dialog with nullopt; it does not lead back to the input.
TEST_F(ItemDialogTest, TypedValuesComeBack) {
  struct Case {
    std::string name;
    std::vector<Event> events;
    std::optional<ItemInput> entered;
    bool invalid;
  };
  // Kept as vectors, not single events, so that Joined can string them together with the typed
  // text.
  const std::vector<Event> tab = {keyDown(tui::kbTab)}, enter = {keyDown(tui::kbEnter)},
                           esc = {keyDown(tui::kbEsc)}, back = {keyDown(tui::kbBack)};
  // A quantity may have a leading blank but not a trailing one, and "$" starts a hexadecimal
  // number: $1F is 1 * 16 + 15 = 31. Esc does not skip the check: with the quantity emptied it
  // still brings the error box, which the last Enter closes. Cancel with the valid quantity 9
  // brings none. Two Tabs lead from the description past the quantity to OK, where Space presses
  // the button.
  const std::vector<Case> cases = {
      // The first key replaces the selected text of a freshly focused input.
      {"first key replaces", Joined({Typed("Ink"), tab, Typed("12"), enter}), ItemInput{"Ink", 12},
       false},
      {"leading blank", Joined({tab, Typed(" 12"), enter}), ItemInput{"Old", 12}, false},
      {"trailing blank", Joined({tab, Typed("12 "), enter, enter}), std::nullopt, true},
      {"minus", Joined({tab, Typed("-5"), enter}), ItemInput{"Old", -5}, false},
      {"hex", Joined({tab, Typed("$1F"), enter}), ItemInput{"Old", 31}, false},
      {"letters", Joined({tab, Typed("1x"), enter, enter}), std::nullopt, true},
      {"emptied then Esc", Joined({tab, back, esc, enter}), std::nullopt, true},
      {"untouched OK", enter, ItemInput{"Old", 7}, false},
      {"Cancel gives nothing",
       Joined({Typed("New"), tab, Typed("9"), {tui::keyDown(tui::altKey('c'))}}), std::nullopt,
       false},
      {"OK button by Tab", Joined({tab, tab, {keyDown(tui::kbSpace)}}), ItemInput{"Old", 7}, false},
  };
  for (const Case& c : cases) {
    // The messages pile up over the dialogs of one test, so each case has to start from an empty
    // list.
    boxes.messages.clear();
    EXPECT_EQ(run(c.events, {"Old", 7}), c.entered) << c.name;
    // Comparing the whole list also catches a second box or an unexpected one.
    EXPECT_EQ(boxes.messages,
              c.invalid ? std::vector<std::string>{Invalid} : std::vector<std::string>{})
        << c.name;
    // Events left over would run into the next case's dialog; they also mean that this dialog
    // closed sooner than the script expects.
    EXPECT_TRUE(driver.scriptDone()) << c.name;
  }
}

// The error box comes up while the item dialog is still on the desktop, its frame now drawn with
// single lines because it is no longer the active window.
TEST_F(ItemDialogTest, InvalidQuantityShowsTheErrorBoxOverTheDialog) {
  bool seen = false;
  // Tab selects the quantity 4, Backspace empties it, and Esc then brings the box that the
  // callback compares.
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
  // Closes the error box; no further key is needed for EnterItem to return.
  driver.push(keyDown(tui::kbEnter));
  EXPECT_EQ(EnterItem(app, 1, {"Pen", 4}), std::nullopt);
  EXPECT_TRUE(seen);
}

// Surplus characters are dropped, and the focus does not move on by itself: of 90 letters 80 stay,
// and of "123456" the first four digits, giving 1234.
TEST_F(ItemDialogTest, InputsStopAtTheirMaximumLength) {
  const std::vector<Event> events = Joined({Typed(std::string(90, 'd')),
                                            {keyDown(tui::kbTab)},
                                            Typed("123456"),
                                            {keyDown(tui::kbEnter)}});
  // The parentheses around ItemInput{...} are needed: the preprocessor would otherwise split the
  // macro's arguments at the comma between the braces.
  EXPECT_EQ(run(events, {}), (ItemInput{std::string(80, 'd'), 1234}));
}

TEST_F(ItemDialogTest, StoredValuesWiderThanTheInputsComeBackUnchanged) {
  // Movements can take a quantity beyond four characters; the record can hold a description
  // of 255. Untouched, both must come back as they were, so Edit still stores the record.
  for (std::int16_t stored : {std::int16_t{12345}, std::int16_t{-1000}, std::int16_t{-32768}}) {
    // 120 characters are more than the 80 that can be typed, and the three quantities need five or
    // six characters instead of four.
    const ItemInput item{std::string(120, 'x'), stored};
    std::string shown;
    // Seven cells hold the longest text, "-32768", and one blank after it, so stray characters
    // behind the number would show up.
    driver.then([&] { shown = cells(InputX, QuantityY, 7); }).push(keyDown(tui::kbEnter));
    EXPECT_EQ(EnterItem(app, 2, item), item) << stored;
    std::string expected = std::to_string(stored);
    // Pads to the seven cells read from the screen: "12345" becomes "12345" and two blanks.
    expected.resize(7, ' ');
    EXPECT_EQ(shown, expected);
  }
  // A typed value out of the 16-bit range is refused, not wrapped.
  driver.push(keyDown(tui::kbTab))
      .type("99999")
      .push(keyDown(tui::kbEnter))
      .push(keyDown(tui::kbEnter));
  // The start value 12345 matters: it makes the quantity input five characters wide, so that
  // "99999" fits. Wrapped to 16 bits that number would come back as -31073.
  EXPECT_EQ(EnterItem(app, 2, {"Pad", 12345}), std::nullopt);
  // The list was not cleared since the test began, so a single message also proves that the three
  // untouched values above raised none.
  EXPECT_EQ(boxes.messages, std::vector<std::string>{Invalid});
}

// The length is that of the number's text, sign included, but at least 4: "-999" still fits,
// "-1000" needs 5 and "-32768" needs 6.
TEST(QuantityHelpers, InputLength) {
  EXPECT_EQ(QuantityInputLength(0), 4);
  EXPECT_EQ(QuantityInputLength(9999), 4);
  EXPECT_EQ(QuantityInputLength(-999), 4);
  EXPECT_EQ(QuantityInputLength(-1000), 5);
  EXPECT_EQ(QuantityInputLength(-32768), 6);
}

}  // namespace
}  // namespace test
}  // namespace qb
