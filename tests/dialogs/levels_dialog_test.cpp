// The levels dialog: the whole screen it shows, the levels typed coming back, and every refusal
// of what cannot be stored (with its message, and nothing given back).

#include "dialogs/levels_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "support/screen_compare.h"

namespace qb {

// Gives GoogleTest a readable form such as {5, none, "Shelf"}. It has to stand in qb, beside the
// type, to be found by argument-dependent lookup.
void PrintTo(const ItemLevels& v, std::ostream* os) {
  // Tests whether there is a value, not whether it is nonzero: a level of 0 prints as 0 and stays
  // distinct from "none".
  auto number = [](const std::optional<std::int16_t>& n) {
    return n ? std::to_string(*n) : std::string("none");
  };
  *os << "{" << number(v.minimum) << ", " << number(v.orderUpTo) << ", \"" << v.whereKept << "\"}";
}

namespace test {
namespace {

using tui::keyDown;

// All 25 rows, including the top and bottom ones that lie outside the 23-row desktop.
constexpr tui::Rect WholeScreen{0, 0, 80, 25};

// Adds nothing to DialogTest; it gives these tests a suite name of their own.
class LevelsDialogTest : public DialogTest {};

TEST_F(LevelsDialogTest, ShowsTheItemAndItsLevels) {
  // A count instead of a flag, so that the check at the end also catches a callback that ran
  // twice.
  int shown = 0;
  driver.then([&] {
    ++shown;
    expectScreen(driver, R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]════════════════════════════ Levels ═════════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Stationery    Blue pens, box of ten                                    ║░░░
░░║  On hand       -25                                                      ║░░░
░░║  Minimum        5                                                       ║░░░
░░║  Order up to    40                                                      ║░░░
░░║  Where kept     Shelf 2, left                                           ║░░░
░░║                                                                         ║░░░
░░║  Press <Tab> for next field, <Shift>+<Tab> for previous field.          ║░░░
░░║                                                                         ║░░░
░░║                                                    OK    ▄  Cancel  ▄   ║░░░
░░║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░

)");
    // The colours need a picture of their own because the dialog's shadow, two columns to the
    // right and one row below, leaves the characters underneath unchanged. In each attribute the
    // high digit is the background and the low digit the foreground, as in PC text mode.
    expectAttrs(driver, WholeScreen, R"(
................................................................................
uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu
uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu
uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu
uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu
uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu
uuWWWuWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWuuu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgWWWWWWWWWWWWWggwywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
uuWggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
uuWggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggbbbrbbbbbggcrcccccccggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWssu
uuuusssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssu
uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu
uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu
uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu
uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu
................................................................................
)",
                {{'.', tui::Attr(0x07)},
                 {'s', tui::Attr(0x08)},
                 {'y', tui::Attr(0x1E)},
                 {'w', tui::Attr(0x1F)},
                 {'c', tui::Attr(0x30)},
                 {'b', tui::Attr(0x31)},
                 {'r', tui::Attr(0x34)},
                 {'g', tui::Attr(0x70)},
                 {'u', tui::Attr(0x71)},
                 {'W', tui::Attr(0x7F)},
                 {'z', tui::Attr(0x13)},
                 {'h', tui::Attr(0x7E)}});
    // Row 10 is the Minimum input, whose 5 stands in column 20. The cursor just behind it shows
    // that this input has the focus when the dialog opens and that the item and its quantity on
    // hand are not inputs.
    EXPECT_EQ(driver.cursor(), (tui::Point{21, 10}));
  });
  driver.push(keyDown(tui::kbEsc));
  // Esc gives nothing back although the three levels passed in were valid.
  EXPECT_EQ(EnterLevels(app, "Blue pens, box of ten", -25, {5, 40, "Shelf 2, left"}), std::nullopt);
  EXPECT_EQ(shown, 1);
}

// Each case queues its own keys, runs the dialog from its own levels, and compares both the result
// and the message. Refused input gives nullopt, and the dialog is not offered again.
TEST_F(LevelsDialogTest, TypedLevelsComeBackAndBadOnesAreRefused) {
  struct Case {
    std::string name;
    ItemLevels initial;
    // A function, not a list of events, because it writes to the driver directly. It must run just
    // before its own EnterLevels call, or the keys of several cases would mix.
    std::function<void()> script;
    std::optional<ItemLevels> entered;
    std::string message;  // "" none
  };
  auto& d = driver;
  auto tab = [&] { d.push(keyDown(tui::kbTab)); };
  auto enter = [&] { d.push(keyDown(tui::kbEnter)); };
  // Types the three fields (each replacing what the input held) and presses Enter; a message
  // box is closed with a second Enter.
  auto fill = [&](const std::string& minimum, const std::string& orderUpTo,
                  const std::string& whereKept, bool message) {
    // The texts are copied into the returned function: `fill` takes references to temporaries,
    // which are gone when the script is run. The driver alone is held by reference, so that the
    // keys reach the real one.
    return [=, &d] {
      // The order of the texts must be the Tab order of the inputs.
      for (const std::string* text : {&minimum, &orderUpTo, &whereKept}) {
        d.push(keyDown(tui::kbEnd));
        // 25 is more than the 20 characters the longest input holds, so the field is surely empty
        // afterwards. End comes first because Backspace removes what stands before the cursor.
        for (int i = 0; i < 25; ++i) d.push(keyDown(tui::kbBack));
        d.type(*text);
        d.push(keyDown(tui::kbTab));
      }
      // Undoes the three Tabs of the loop, so that Enter is pressed in the first input and not on
      // a button.
      d.push({keyDown(tui::kbShiftTab), keyDown(tui::kbShiftTab), keyDown(tui::kbShiftTab)});
      d.push(keyDown(tui::kbEnter));
      // Needed only for refused levels. Without a message box this Enter would stay in the script
      // and fail the scriptDone check.
      if (message) d.push(keyDown(tui::kbEnter));
    };
  };
  // An input that is empty or blank means no level, and blanks on both sides of a number are
  // ignored: " 7 " gives 7. The range is that of 16 bits: -32768 and 32767 are taken, -32769 and
  // 32768 refused. Order up to may equal the minimum, -5 and -5, but not lie below it, as 9 does
  // below 10. With no minimum there is nothing to compare, so 7 alone is accepted. Where kept is
  // cut to 20 characters without a message.
  const std::vector<Case> cases = {
      {"untouched", {5, 40, "Shelf"}, enter, ItemLevels{5, 40, "Shelf"}, ""},
      {"all three", {}, fill("3", "12", "Cupboard A", false), ItemLevels{3, 12, "Cupboard A"}, ""},
      {"emptied: no levels", {5, 40, "Shelf"}, fill("", "", "", false), ItemLevels{}, ""},
      {"blanks are no value",
       {},
       fill("  ", " 7 ", "", false),
       ItemLevels{std::nullopt, 7, ""},
       ""},
      {"negative and equal", {}, fill("-5", "-5", "", false), ItemLevels{-5, -5, ""}, ""},
      {"limits",
       {},
       fill("-32768", "32767", std::string(25, 'x'), false),
       ItemLevels{-32768, 32767, std::string(20, 'x')},
       ""},
      {"minimum too low",
       {},
       fill("-32769", "", "", true),
       std::nullopt,
       std::string(MinimumInvalidText)},
      {"minimum not a number",
       {},
       fill("ten", "", "", true),
       std::nullopt,
       std::string(MinimumInvalidText)},
      {"order up to too high",
       {},
       fill("", "32768", "", true),
       std::nullopt,
       std::string(OrderUpToInvalidText)},
      {"order up to not a number",
       {},
       fill("1", "5a", "", true),
       std::nullopt,
       std::string(OrderUpToInvalidText)},
      {"order up to below the minimum",
       {},
       fill("10", "9", "", true),
       std::nullopt,
       std::string(OrderUpToBelowMinimumText)},
      {"Cancel gives nothing, bad or not",
       {},
       [&] {
         // Esc leaves without checking the fields, so the bad minimum brings no message.
         d.type("bad");
         tab();
         d.push(keyDown(tui::kbEsc));
       },
       std::nullopt,
       ""},
  };
  for (const Case& c : cases) {
    // Messages of the case before would otherwise be counted here.
    boxes.messages.clear();
    c.script();
    // The name and the quantity on hand are the same for all cases; the expected results do not
    // depend on them.
    EXPECT_EQ(EnterLevels(app, "Pencil HB", 4, c.initial), c.entered) << c.name;
    EXPECT_EQ(boxes.messages,
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.name;
    // Shows that the dialog, and the message box if one came, used up exactly the keys meant for
    // them.
    EXPECT_TRUE(driver.scriptDone()) << c.name;
  }
}

}  // namespace
}  // namespace test
}  // namespace qb
