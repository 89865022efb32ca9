// The period dialog: the whole screen it shows, the quick buttons filling both dates, and a
// refused OK that keeps the dialog open with the dates typed so they can be mended.

#include "dialogs/period_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "support/screen_compare.h"
#include "sys/reporter.h"

namespace qb {

// Stands in qb beside PeriodText so that GoogleTest finds it by argument-dependent lookup and
// prints both dates when a comparison fails.
void PrintTo(const PeriodText& v, std::ostream* os) {
  *os << "{\"" << v.from << "\", \"" << v.to << "\"}";
}

namespace test {
namespace {

using tui::keyDown;

// Fixed dates, so the expected results do not depend on the day the tests run. The letter between
// tildes is the button's Alt key, as in Alt+L for the second.
const std::vector<QuickPeriod> Quick = {
    {"This ~m~onth", {"01/12/2026", "31/12/2026"}},
    {"~L~ast month", {"01/11/2026", "30/11/2026"}},
    {"This ~y~ear", {"01/01/2026", "31/12/2026"}},
};

// Takes two dates of ten characters with the first not after the second (compared as the
// text YYYYMMDD), and refuses the rest with a message, as the report commands do.
bool Check(const PeriodText& p) {
  // Turns 31/12/2026 into 20261231, so that comparing texts compares days. Only the length is
  // examined: any ten characters give a key, and any other length gives an empty one.
  auto key = [](const std::string& d) {
    return d.size() == 10 ? d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2) : std::string();
  };
  // Must come before the comparison, because an empty key sorts before every date and a bad first
  // date would pass as early enough.
  if (key(p.from).empty() || key(p.to).empty()) {
    reporter().error("bad date");
    return false;
  }
  // Equal dates pass, so a period of a single day is accepted.
  if (key(p.from) > key(p.to)) {
    reporter().error("from after to");
    return false;
  }
  return true;
}

class PeriodDialogTest : public DialogTest {};

TEST_F(PeriodDialogTest, ShowsTheDatesAndTheQuickChoices) {
  // A counter rather than a flag: the check must have run exactly once.
  int shown = 0;
  driver.then([&] {
    ++shown;
    // Takes in the desktop around the dialog and the blank first and last screen rows, so stray
    // drawing outside the window is caught as well.
    expectScreen(driver, R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]═══════════════════════════ Movements ═══════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  From           01/12/2026                                              ║░░░
░░║                                                                         ║░░░
░░║  To             25/12/2026                                              ║░░░
░░║                                                                         ║░░░
░░║                  This month   ▄   Last month   ▄    This year   ▄       ║░░░
░░║                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀       ║░░░
░░║  Dates as DD/MM/YYYY; the period takes in both days.                    ║░░░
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
    // The From input has the focus, with the cursor behind its ten characters: 20 + 10 is column
    // 30.
    EXPECT_EQ(driver.cursor(), (tui::Point{30, 8}));
  });
  // Both dates are valid, yet Esc must give back nothing.
  driver.push(keyDown(tui::kbEsc));
  EXPECT_EQ(EnterPeriod(app, "Movements", {"01/12/2026", "25/12/2026"}, Quick, Check),
            std::nullopt);
  EXPECT_EQ(shown, 1);
}

// All cases start from the same two dates and run through Check, so a case's messages show whether
// and why an OK was refused.
TEST_F(PeriodDialogTest, QuickChoicesFillTheDatesAndARefusalKeepsTheDialogOpen) {
  struct Case {
    std::string name;
    std::function<void()> script;
    std::optional<PeriodText> entered;
    std::vector<std::string> messages;
  };
  auto& d = driver;
  // Empties the focused input and types `text` into it.
  auto retype = [&d](const std::string& text) {
    // Backspace deletes to the left, so the cursor first goes to the end. DateChars presses are
    // enough for a full date, and on a shorter one the surplus does no harm, as the mended case
    // below relies on.
    d.push(keyDown(tui::kbEnd));
    for (int i = 0; i < DateChars; ++i) d.push(keyDown(tui::kbBack));
    d.type(text);
  };
  const PeriodText thisMonth = Quick[0].period;
  const std::vector<Case> cases = {
      {"untouched",
       [&] { d.push(keyDown(tui::kbEnter)); },
       PeriodText{"01/12/2026", "25/12/2026"},
       {}},
      {"typed over",
       [&] {
         // No emptying is needed here: typing into an input just entered replaces the date it
         // started with, in From and, after Tab, in To.
         d.type("03/02/2025").push(keyDown(tui::kbTab)).type("04/03/2025");
         d.push(keyDown(tui::kbEnter));
       },
       PeriodText{"03/02/2025", "04/03/2025"},
       {}},
      {"last month by Alt+L",
       [&] {
         // The button only fills the inputs; the dialog stays open until Enter accepts them.
         d.push({keyDown(tui::altKey('L')), keyDown(tui::kbEnter)});
       },
       Quick[1].period,
       {}},
      {"this year by its button, then the month",
       [&] {
         // The second button overrides the first in both inputs, so From goes from 01/01/2026 to
         // 01/12/2026.
         d.push({keyDown(tui::altKey('Y')), keyDown(tui::altKey('M')), keyDown(tui::kbEnter)});
       },
       thisMonth,
       {}},
      // The message closed, the dialog is still there with what was typed, and mended it is
      // taken.
      {"a bad date, mended",
       [&] {
         // Nine characters, which Check refuses as a bad date.
         retype("1/12/2026");
         // The first Enter presses OK and brings up the refusal, the second closes that message.
         // What is queued next meets the period dialog again.
         d.push({keyDown(tui::kbEnter), keyDown(tui::kbEnter)});
         d.then([&] {
           EXPECT_NE(d.screen().toText().find("1/12/2026 "), std::string::npos);
           EXPECT_NE(d.screen().toText().find("Movements"), std::string::npos);
         });
         // Retyping works on whichever input has the focus, so Alt+F goes to From first.
         d.push(keyDown(tui::altKey('F')));
         retype("31/12/2026");
         d.push(keyDown(tui::kbTab));
         // The same day as From, to show that the mended period may be one day long.
         retype("31/12/2026");
         d.push(keyDown(tui::kbEnter));
       },
       PeriodText{"31/12/2026", "31/12/2026"},
       {"bad date"}},
      {"from after to, then given up",
       [&] {
         // One day after the untouched To of 25/12/2026, so the keys compare as 20261226 against
         // 20261225 and the order is refused.
         retype("26/12/2026");
         // OK, then the message's own Enter, then Esc for the dialog that is open again.
         d.push({keyDown(tui::kbEnter), keyDown(tui::kbEnter), keyDown(tui::kbEsc)});
       },
       std::nullopt,
       {"from after to"}},
      {"a bad date and Esc: nothing said",
       [&] { d.type("x").push(keyDown(tui::kbEsc)); },
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    // Leaves the list to this case alone, so the comparison below also proves that no refusal was
    // reported where none is expected.
    boxes.messages.clear();
    c.script();
    EXPECT_EQ(EnterPeriod(app, "Movements", {"01/12/2026", "25/12/2026"}, Quick, Check), c.entered)
        << c.name;
    EXPECT_EQ(boxes.messages, c.messages) << c.name;
    // Catches a dialog that closed too early: the keys meant for it would still be waiting.
    EXPECT_TRUE(driver.scriptDone()) << c.name;
  }
}

}  // namespace
}  // namespace test
}  // namespace qb
