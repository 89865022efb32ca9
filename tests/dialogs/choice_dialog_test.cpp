// The choice dialog: each answer given by its button (Enter for the default, its hot letter, a
// click), and Cancel, Esc and the close box giving none.

#include "dialogs/choice_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialog_test_support.h"

namespace qb::test {
namespace {

using tui::keyDown;

class ChoiceDialogTest : public DialogTest {};

TEST_F(ChoiceDialogTest, EachButtonGivesItsAnswerAndCancelNone) {
  struct Case {
    std::string name;
    std::vector<tui::Event> keys;
    std::optional<std::size_t> chosen;
  };
  // The dialog, 60 x 9, stands centred on the desktop of 80 x 25 (rows 1 to 23): at column 10,
  // row 8; its buttons on row 13, from columns 13, 31 and 49; its close box at column 13, row 8.
  const std::vector<Case> cases = {
      {"Enter: the default, the first", {keyDown(tui::kbEnter)}, 0},
      {"the first's hot letter", {keyDown(tui::altKey('D'))}, 0},
      {"the second's hot letter", {keyDown(tui::altKey('W'))}, 1},
      {"the second's letter alone", {tui::charDown('w')}, 1},
      {"Tab to the second, Space", {keyDown(tui::kbTab), tui::charDown(' ')}, 1},
      {"the second clicked", {tui::mouseDown(35, 13), tui::mouseUp(35, 13)}, 1},
      {"Cancel", {keyDown(tui::altKey('C'))}, std::nullopt},
      {"Esc", {keyDown(tui::kbEsc)}, std::nullopt},
      {"the close box", {tui::mouseDown(13, 8)}, std::nullopt},
  };
  for (const Case& c : cases) {
    for (const tui::Event& e : c.keys) driver.push(e);
    EXPECT_EQ(
        ChooseAnswer(app, "Stock List", "In which order?", {"By ~d~escription", "By ~w~here kept"}),
        c.chosen)
        << c.name;
    EXPECT_TRUE(driver.scriptDone()) << c.name;
  }
}

}  // namespace
}  // namespace qb::test
