// The stocktake's dialogs: the count of one item (blind: no quantity on hand) with where it is
// kept and how many are counted, what each key gives back, and the question what to do with a
// stocktake on record.

#include "dialogs/stocktake_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "support/screen_compare.h"

namespace qb::test {
namespace {

using tui::keyDown;
using Action = StocktakeAnswer::Action;

// The one message these tests expect for a count that is no number, whether the dialog is left by
// Enter or by Esc.
const std::string Invalid = "Quantity is invalid. Record discarded.";

class StocktakeDialogTest : public DialogTest {};

// Opens the dialog twice, once with a place and once without. The comparison of the whole screen
// is what proves that no quantity on hand is shown anywhere.
TEST_F(StocktakeDialogTest, TheItemShowsWithItsPlaceAndTheProgressButNotTheBook) {
  bool seen = false;
  driver.then([&] {
    seen = true;
    // Counted starts out empty, with no 0 in it, so that a count of nothing cannot be confirmed by
    // a bare Enter.
    expectScreen(driver, R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]═══════════════════════════ Stocktake ═══════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Stationery    Blue pens, box of ten                                    ║░░░
░░║  Where kept    Shelf 2                                                  ║░░░
░░║  Progress      3 of 12 counted                                          ║░░░
░░║  Counted                                                                ║░░░
░░║  Remark                                                                 ║░░░
░░║                                                                         ║░░░
░░║  Press <Enter> to book and go on, <Alt+S> to skip, <Esc> to stop.       ║░░░
░░║                                                                         ║░░░
░░║                                         OK    ▄   Skip   ▄   Stop   ▄   ║░░░
░░║                                       ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░

)");
  });
  // Queued after the first comparison, so the empty input is seen before anything is typed into
  // it.
  driver.type("37");
  driver.then([&] {
    // The end row is exclusive, so this compares row 11 alone, the one that typing changes.
    expectScreen(
        driver, tui::Rows{11, 12},
        "░░║  Counted        37                                                      ║░░░");
  });
  // 37 is a valid quantity, so Esc closes the dialog with no message to dismiss.
  driver.push(keyDown(tui::kbEsc));
  // The two numbers are the items counted so far and the total, shown as "3 of 12 counted".
  EnterStocktakeCount(app, {"Blue pens, box of ten", "Shelf 2", 3, 12});
  EXPECT_TRUE(seen);
  // Without a place.
  driver.then([&] {
    // Rows 8 to 10: an empty place is spelled out as "no place given" instead of leaving the row
    // blank.
    expectScreen(driver, tui::Rows{8, 11}, R"(
░░║  Stationery    Ink                                                      ║░░░
░░║  Where kept    no place given                                           ║░░░
░░║  Progress      0 of 1 counted                                           ║░░░
)");
  });
  driver.push(keyDown(tui::kbEsc));
  EnterStocktakeCount(app, {"Ink", "", 0, 1});
  // Covers both dialogs at once. The second check has no flag of its own, so this is what shows
  // that it was reached.
  EXPECT_TRUE(driver.scriptDone());
}

// Ties each way out to its action. A quantity and remark come back only with Book; the other
// answers carry an empty input even when something was typed.
TEST_F(StocktakeDialogTest, EachKeyGivesItsAnswer) {
  struct Case {
    std::string name;
    // Run just before the dialog opens, so the queue never holds the keys of two cases.
    std::function<void()> script;
    // What the dialog should return. `{}` in second place stands for an input left at its
    // defaults.
    StocktakeAnswer answer;
    bool invalid;
  };
  auto& d = driver;
  const std::vector<Case> cases = {
      {"37 Tab remark Enter",
       [&] { d.type("37").push(keyDown(tui::kbTab)).type("box torn").push(keyDown(tui::kbEnter)); },
       {Action::Book, {37, "box torn"}},
       false},
      {"zero", [&] { d.type("0").push(keyDown(tui::kbEnter)); }, {Action::Book, {0, ""}}, false},
      // Nothing counted is no count of 0: the item comes again.
      {"empty then Enter",
       [&] {
         // The first Enter tries to book the empty count, the second closes the message about it.
         // Again then tells the caller to ask for the same item once more.
         d.push({keyDown(tui::kbEnter), keyDown(tui::kbEnter)});
       },
       {Action::Again, {}},
       true},
      {"letters then Enter",
       [&] {
         // A leading digit does not save the entry: "1a" is refused whole, not booked as 1.
         d.type("1a").push({keyDown(tui::kbEnter), keyDown(tui::kbEnter)});
       },
       {Action::Again, {}},
       true},
      {"Alt+S skips whatever was typed",
       [&] { d.type("5").push(keyDown(tui::altKey('s'))); },
       {Action::Skip, {}},
       false},
      {"Esc stops", [&] { d.type("5").push(keyDown(tui::kbEsc)); }, {Action::Stop, {}}, false},
      {"Alt+T stops", [&] { d.push(keyDown(tui::altKey('t'))); }, {Action::Stop, {}}, false},
      {"letters then Esc: stopped, and said so",
       [&] {
         // Esc on a bad count stops the stocktake but still reports it, so one more Enter is
         // needed for the message. The answer is Stop and not Again, as it would be after Enter.
         d.type("x").push({keyDown(tui::kbEsc), keyDown(tui::kbEnter)});
       },
       {Action::Stop, {}},
       true},
  };
  for (const Case& c : cases) {
    // Without this, the message from an earlier invalid case would be counted against the next
    // one.
    boxes.messages.clear();
    c.script();
    // The place and progress are the same for all cases, as they have no part in the answer.
    const StocktakeAnswer answer = EnterStocktakeCount(app, {"Pencil HB", "Drawer", 0, 2});
    EXPECT_EQ(answer.action, c.answer.action) << c.name;
    // Checked for every action, so a typed 5 that leaked out of a skipped or stopped dialog would
    // show up here.
    EXPECT_EQ(answer.input, c.answer.input) << c.name;
    // An exact list: one message for an invalid count, none otherwise.
    EXPECT_EQ(boxes.messages,
              c.invalid ? std::vector<std::string>{Invalid} : std::vector<std::string>{})
        << c.name;
    // If a message box failed to appear, the Enter meant for it would remain in the queue and be
    // noticed here.
    EXPECT_TRUE(driver.scriptDone()) << c.name;
  }
}

// Asks the same question four times, with one key for each, and covers the three answers; Cancel
// is reached both by Esc and by its button.
TEST_F(StocktakeDialogTest, TheQuestionOffersToGoOnToBeginAnewOrToCancel) {
  // Passed as one unbroken line. The box wraps it at blanks by itself, into the three rows
  // compared below, and the counts in it are plain text to the dialog.
  const std::string text =
      "A stocktake begun 25/12/2026 14:02 is on record: 3 of 12 items counted. Go on with the 9 "
      "not counted, or begin a new one?";
  // Queued once, so it looks at the first of the four boxes only.
  driver.then([&] {
    expectScreen(driver, R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░╔═[■]══════════════ Stocktake ═══════════════════╗░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░║                                                ║░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░║  A stocktake begun 25/12/2026 14:02 is on      ║░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░║  record: 3 of 12 items counted. Go on with     ║░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░║  the 9 not counted, or begin a new one?        ║░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░║                                                ║░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░║       ► Go On ◄▄     New   ▄   Cancel  ▄       ║░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░║        ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀       ║░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░╚════════════════════════════════════════════════╝░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░

)");
  });
  // Go On is the default button, marked by the arrows in the picture above, so a bare Enter
  // resumes the stocktake and does not begin a new one.
  driver.push(keyDown(tui::kbEnter));
  EXPECT_EQ(AskStocktakeResume(app, text), StocktakeResume::GoOn);
  driver.push(keyDown(tui::altKey('n')));
  EXPECT_EQ(AskStocktakeResume(app, text), StocktakeResume::New);
  // Esc must lead to Cancel, never to New, so that backing out leaves the decision untaken.
  driver.push(keyDown(tui::kbEsc));
  EXPECT_EQ(AskStocktakeResume(app, text), StocktakeResume::Cancel);
  driver.push(keyDown(tui::altKey('c')));
  EXPECT_EQ(AskStocktakeResume(app, text), StocktakeResume::Cancel);
  // One check at the end serves all four calls: each box must have used up exactly the key queued
  // for it.
  EXPECT_TRUE(driver.scriptDone());
}

}  // namespace
}  // namespace qb::test
