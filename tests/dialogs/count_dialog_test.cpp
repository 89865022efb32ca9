// The count dialog: typed values coming back, the invalid-quantity report as in the movement
// dialog, an empty count never taken as 0, and the inputs' limits.

#include "dialogs/count_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_test_support.h"

namespace qb {

// gtest finds this by argument-dependent lookup and uses it to print the values in a failed
// comparison.
void PrintTo(const MovementInput& v, std::ostream* os);

namespace test {
namespace {

using tui::keyDown;

const std::string Invalid = "Quantity is invalid. Record discarded.";

class CountDialogTest : public DialogTest {};

TEST_F(CountDialogTest, TypedValuesComeBack) {
  struct Case {
    std::string name;
    // Run before EnterCount, since the dialog takes its events from the driver's queue while it is
    // open.
    std::function<void()> script;
    std::optional<MovementInput> entered;
    bool invalid;
  };
  auto& d = driver;
  const std::vector<Case> cases = {
      {"37 Tab remark Enter",
       [&] { d.type("37").push(keyDown(tui::kbTab)).type("shelf B").push(keyDown(tui::kbEnter)); },
       MovementInput{37, "shelf B"}, false},
      {"zero", [&] { d.type("0").push(keyDown(tui::kbEnter)); }, MovementInput{0, ""}, false},
      {"negative", [&] { d.type("-3").push(keyDown(tui::kbEnter)); }, MovementInput{-3, ""}, false},
      // Nothing counted is no count of 0.
      {"empty then OK",
       [&] {
         // The first Enter presses OK on the empty field; the second closes the error box that
         // BoxReporter opens.
         d.push({keyDown(tui::kbEnter), keyDown(tui::kbEnter)});
       },
       std::nullopt, true},
      {"letters",
       [&] {
         d.type("12a").push({keyDown(tui::kbEnter), keyDown(tui::kbEnter)});
       },
       std::nullopt, true},
      {"typed then Esc: still discarded",
       [&] {
         // Esc does not skip the check of what was typed, so the report still opens and needs an
         // Enter of its own.
         d.type("x").push({keyDown(tui::kbEsc), keyDown(tui::kbEnter)});
       },
       std::nullopt, true},
      {"empty then Esc: nothing to discard", [&] { d.push(keyDown(tui::kbEsc)); }, std::nullopt,
       false},
      {"Cancel gives nothing", [&] { d.type("4").push(keyDown(tui::kbEsc)); }, std::nullopt, false},
      {"limits",
       [&] {
         // The quantity keeps 4 of the 6 typed digits, giving 1234, and the remark 80 of the 85
         // letters.
         d.type("123456")
             .push(keyDown(tui::kbTab))
             .type(std::string(85, 'm'))
             .push(keyDown(tui::kbEnter));
       },
       MovementInput{1234, std::string(80, 'm')}, false},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so an earlier case's report would otherwise count against this
    // one.
    boxes.messages.clear();
    c.script();
    EXPECT_EQ(EnterCount(app, {"Pencil HB", 10, "never"}), c.entered) << c.name;
    EXPECT_EQ(boxes.messages,
              c.invalid ? std::vector<std::string>{Invalid} : std::vector<std::string>{})
        << c.name;
    // A key left over here would be played into the next case's dialog.
    EXPECT_TRUE(driver.scriptDone()) << c.name;
  }
}

}  // namespace
}  // namespace test
}  // namespace qb
