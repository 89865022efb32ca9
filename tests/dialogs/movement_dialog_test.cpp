// The movement entry dialog: title, the item's description beside "Stationery", typed values
// coming back, the invalid-quantity report and the inputs' limits.

#include "dialogs/movement_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "stock/stock_file.h"
#include "support/screen_compare.h"
#include "tui/views/desktop.h"
#include "tui/views/window.h"

namespace qb {

// Lets a failed comparison show the values instead of raw bytes. It stands in qb and not in the
// test namespace because GoogleTest finds it by argument-dependent lookup, in the namespace of
// MovementInput.
void PrintTo(const MovementInput& v, std::ostream* os) {
  *os << "{" << v.quantity << ", \"" << v.remark << "\"}";
}

namespace test {
namespace {

using tui::keyDown;

// The 75 x 13 dialog centred on the 80 x 23 desktop: columns 2..76, screen rows 6..18. The
// description shows at (19, 8), 53 columns; input texts start at column 20, rows 10 and 12.
constexpr int DescriptionX = 19;
// The dialog's left border is at column 2 and 17 columns of label and blanks follow it, which puts
// the first character at 20.
constexpr int InputX = 20;

const std::string Invalid = "Quantity is invalid. Record discarded.";

class MovementDialogTest : public DialogTest {};

// The title row is compared apart from the rest, since it alone differs between the two cases. The
// row under Quantity stays blank because EnterMovement gets no quantity on hand here.
TEST_F(MovementDialogTest, ShowsTitleDescriptionAndEmptyValues) {
  const struct {
    const char* title;
    const char* titleRow;
  } cases[] = {
      {"In", "╔═[■]══════════════════════════════ In ═══════════════════════════════════╗"},
      {"Out", "╔═[■]══════════════════════════════ Out ══════════════════════════════════╗"},
  };
  for (const auto& c : cases) {
    // Set by the queued check, so that the test fails if the dialog never came to run it.
    bool seen = false;
    driver.then([&] {
      seen = true;
      // Right and bottom edges of the rectangle are exclusive: columns 2 to 76 and row 6 alone.
      expectScreen(driver, tui::Rect{2, 6, 77, 7}, c.titleRow);
      expectScreen(driver, tui::Rect{2, 7, 77, 19}, R"(
║                                                                         ║
║  Stationery    Pencil HB                                                ║
║                                                                         ║
║  Quantity       0                                                       ║
║                                                                         ║
║  Remark                                                                 ║
║                                                                         ║
║  Press <Tab> for next field, <Shift>+<Tab> for previous field.          ║
║                                                                         ║
║                                                    OK    ▄  Cancel  ▄   ║
║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║
╚═════════════════════════════════════════════════════════════════════════╝
)");
      // The cursor stands in the quantity input, behind the 0.
      EXPECT_EQ(driver.cursor(), (tui::Point{InputX + 1, 10}));
    });
    // Queued after the check, so the screen is read while the dialog is still open; Enter then
    // accepts it.
    driver.push(keyDown(tui::kbEnter));
    // Untouched, the inputs give back what they started with.
    EXPECT_EQ(EnterMovement(app, c.title, "Pencil HB", {}), MovementInput{}) << c.title;
    EXPECT_TRUE(seen) << c.title;
  }
}

// Reads the description's row and the row below it while the dialog is up, and compares both once
// it has closed.
TEST_F(MovementDialogTest, LongDescriptionBreaksAtBlanksOnItsOneRow) {
  struct Case {
    std::string description, shown;
  };
  // Seven characters more than the row holds, so there is no blank within reach to break at.
  const std::string longWord(60, 'w');
  // In the second case the words up to "fifty," take 51 columns, and " medium" would make 58, over
  // the 53 there are. In the last, the literal is split after \x03 because A is a hex digit and
  // would otherwise be read as part of the escape.
  const Case cases[] = {
      // 53 characters show whole.
      {std::string(53, 'a'), std::string(53, 'a')},
      // Only the words that fit on the row; the rest is not shown.
      {"Blue ballpoint pens with rubber grip, box of fifty, medium tip",
       "Blue ballpoint pens with rubber grip, box of fifty,"},
      // A first word longer than the row: its first 53 characters.
      {longWord + " x", longWord.substr(0, 53)},
      // Bytes 3 and 13 are data, not layout.
      {"\x03"
       "A\rB",
       "\x03"
       "A\rB"},
  };
  for (const Case& c : cases) {
    // Filled by the queued lambda during EnterMovement, so they hold nothing useful until that
    // call returns.
    std::string shown, below;
    driver.then([&] {
      shown = cells(DescriptionX, 8, 53);
      below = cells(DescriptionX, 9, 53);
    });
    // The quantity is still the valid 0, so Esc closes the dialog without a message box that would
    // need a key of its own.
    driver.push(keyDown(tui::kbEsc));
    EXPECT_EQ(EnterMovement(app, "Out", c.description, {}), std::nullopt);
    std::string expected = c.shown;
    // The cells are read at full width, trailing blanks included, so the expected text is padded
    // to match.
    expected.resize(53, ' ');
    EXPECT_EQ(shown, expected) << c.description;
    EXPECT_EQ(below, std::string(53, ' ')) << c.description;  // nothing spills over
  }
}

// Each case queues its keys, runs one dialog, then checks the result, the messages and that no key
// is left over.
TEST_F(MovementDialogTest, TypedValuesComeBack) {
  struct Case {
    std::string name;
    // A function rather than a ready list of keys, so that the keys enter the queue only when the
    // case's turn comes.
    std::function<void()> script;
    std::optional<MovementInput> entered;
    bool invalid;
  };
  auto& d = driver;
  const std::vector<Case> cases = {
      {"25 Tab remark Enter",
       [&] {
         d.type("25").push(keyDown(tui::kbTab)).type("from supplier").push(keyDown(tui::kbEnter));
       },
       MovementInput{25, "from supplier"}, false},
      {"negative", [&] { d.type("-3").push(keyDown(tui::kbEnter)); }, MovementInput{-3, ""}, false},
      {"emptied then OK",
       [&] {
         // Backspace removes the 0 and Alt+O presses OK; the last Enter is for the message box,
         // not the dialog.
         d.push({keyDown(tui::kbBack), keyDown(tui::altKey('o')), keyDown(tui::kbEnter)});
       },
       std::nullopt, true},
      {"emptied then Esc",
       [&] {
         // Leaving by Esc does not spare the report: an emptied quantity is called invalid here
         // too, and the final Enter closes that message.
         d.push({keyDown(tui::kbDel), keyDown(tui::kbEsc), keyDown(tui::kbEnter)});
       },
       std::nullopt, true},
      {"blank",
       [&] {
         // A lone blank replaces the 0 and counts as invalid, not as zero.
         d.type(" ").push({keyDown(tui::kbEnter), keyDown(tui::kbEnter)});
       },
       std::nullopt, true},
      {"Cancel gives nothing",
       [&] { d.type("4").push(keyDown(tui::kbTab)).type("r").push(keyDown(tui::kbEsc)); },
       std::nullopt, false},
      {"limits",
       [&] {
         // Both inputs drop what goes beyond their length: 123456 stays at 1234, and of 85 letters
         // 80 remain.
         d.type("123456")
             .push(keyDown(tui::kbTab))
             .type(std::string(85, 'm'))
             .push(keyDown(tui::kbEnter));
       },
       MovementInput{1234, std::string(80, 'm')}, false},
  };
  for (const Case& c : cases) {
    // Messages pile up across dialogs, so the list is emptied to hold this case's alone.
    boxes.messages.clear();
    c.script();
    EXPECT_EQ(EnterMovement(app, "In", "Pencil HB", {}), c.entered) << c.name;
    // Compares the whole list, so a second message fails the case just as a missing one does.
    EXPECT_EQ(boxes.messages,
              c.invalid ? std::vector<std::string>{Invalid} : std::vector<std::string>{})
        << c.name;
    // A key left in the queue would go to the next case's dialog and upset it.
    EXPECT_TRUE(driver.scriptDone()) << c.name;
  }
}

// The title has to be read from the live window, since the dialog is gone once EnterMovement
// returns.
TEST_F(MovementDialogTest, LongTitleIsCutTo80) {
  std::string title;
  driver.then([&] {
    // Finds the dialog by type among the desktop's children. If there were several windows, the
    // last one's title would be kept.
    for (const auto& v : app.desktop()->children())
      if (auto* w = dynamic_cast<tui::Window*>(v.get())) title = w->title();
  });
  driver.push(keyDown(tui::kbEsc));
  EnterMovement(app, std::string(90, 'T'), "Pencil HB", {});
  EXPECT_EQ(title, std::string(80, 'T'));
}

}  // namespace
}  // namespace test
}  // namespace qb
