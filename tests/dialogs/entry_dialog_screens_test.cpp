// The item, movement and picker dialogs cell for cell: the whole screen's text and colours and
// the cursor, with the focus on the first control and on the next one, so that a change in how
// the dialogs are put together cannot move, recolour or relink anything.

#include <gtest/gtest.h>

#include <string_view>

#include "dialog_test_support.h"
#include "dialogs/count_dialog.h"
#include "dialogs/item_dialog.h"
#include "dialogs/item_picker.h"
#include "dialogs/movement_dialog.h"
#include "support/screen_compare.h"

namespace qb::test {
namespace {

using tui::keyDown;

// The right and bottom edges are exclusive, so this covers columns 0 to 79 and rows 0 to 24. It
// has to agree with the colour maps below, which have 25 lines of 80 letters, one letter for a
// cell.
constexpr tui::Rect WholeScreen{0, 0, 80, 25};

// A test here queues its whole script first and calls the dialog last, because that call returns
// only when the dialog is closed and takes its events from the driver in the meantime. Each
// expectShown adds some keys and one comparison to the script, so the calls build on one another:
// the second starts from the state in which the first left the dialog. Text, colours and cursor
// are compared together because a move of the focus may change no character at all and show only
// in the other two.
class EntryDialogScreensTest : public DialogTest {
 protected:
  // Once the dialog is up (after `keys`): the whole screen is `text` in the colours `attrs`
  // (one letter a cell, see legend) with the cursor at `cursor`.
  void expectShown(std::vector<tui::Event> keys, std::string_view text, std::string_view attrs,
                   tui::Point cursor) {
    // Nothing is handled yet at this point; the keys wait in the driver until the dialog runs.
    // They go in ahead of the comparison so that it sees their effect. With an empty list the
    // comparison meets the dialog just as it opened, or as the previous step left it.
    for (const tui::Event& e : keys) driver.push(e);
    // This step runs long after expectShown has returned, so what it needs is captured by value.
    // For text and attrs that copies only the views, not the characters: the callers pass string
    // literals, which live as long as the program, whereas a view of a temporary string would
    // dangle by the time the dialog plays the step. The fixture behind the captured this pointer
    // outlives the dialog call made in the test body.
    driver.then([this, text, attrs, cursor] {
      // Counted when the step is played, not when it is queued, so the total tells how many
      // comparisons really ran. A dialog that closed too early would leave later steps unplayed,
      // and an unplayed step reports no failure of its own; the check of this count at the end of
      // each test does.
      ++shown;
      // Given no rectangle, unlike in the About tests, the comparison takes in the desktop around
      // the box as well, so a box that is shifted or a stray cell drawn outside the frame fails
      // too.
      expectScreen(driver, text);
      // Each letter of the map is looked up in Legend, where upper and lower case are different
      // entries: w and W stand for two colours. A screen that uses a colour without a letter there
      // needs a new entry before its map can be written.
      expectAttrs(driver, WholeScreen, attrs, Legend);
      // The point is column first, then row, both counted from 0 on the whole screen and not from
      // the corner of the dialog. For the input fields this is the one value that shows where the
      // next typed character would go.
      EXPECT_EQ(driver.cursor(), cursor);
    });
  }

  // The colours of the default palette that these screens use.
  const tui::AttrLegend Legend = {
      {'.', tui::Attr(0x07)}, {'s', tui::Attr(0x08)}, {'y', tui::Attr(0x1E)},
      {'w', tui::Attr(0x1F)}, {'c', tui::Attr(0x30)}, {'b', tui::Attr(0x31)},
      {'r', tui::Attr(0x34)}, {'g', tui::Attr(0x70)}, {'u', tui::Attr(0x71)},
      {'W', tui::Attr(0x7F)}, {'z', tui::Attr(0x13)}, {'h', tui::Attr(0x7E)},
  };
  // gtest builds a new fixture object for each test, so the count starts at 0 every time and the
  // tests can compare it with their own number of expectShown calls.
  int shown = 0;
};

// Looks twice at one dialog: as it opens, with the focus in Description, and after a Tab, with the
// focus in Quantity. Both screens hold the same characters, and the difference lies in the colours
// and the cursor. The maps also pin the shadow, the s cells: two columns to the right of the frame
// and one row below it. The shadow changes only the colour, since the text still shows the desktop
// pattern in those cells.
TEST_F(EntryDialogScreensTest, ItemDialog) {
  // The line break after the opening quote is not a row: the empty line that follows is row 0 and
  // the empty line at the end is row 24. The box is 75 by 13, centred on the desktop of 80 by 23
  // that starts at row 1: (80 - 75) / 2 puts it at column 2, and 1 + (23 - 13) / 2 at row 6. The
  // description begins at column 20 and has 21 characters, so the cursor, which stands right after
  // them, is at column 41 of row 10.
  expectShown({}, R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]══════════════════════════ Stationery ═══════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Item          12345                                                    ║░░░
░░║                                                                         ║░░░
░░║  Description    Blue pens, box of ten                                   ║░░░
░░║                                                                         ║░░░
░░║  Quantity       -25                                                     ║░░░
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

)",
              R"(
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
uuWgWWWWWWWWWWWWWggwyyyyyyyyyyyyyyyyyyyyywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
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
              {41, 10});
  // The Tab acts on the dialog the first comparison has just seen. On row 12 the cells of the
  // Quantity label turn to W, while those of Description on row 10 go back to g. The contents of a
  // field are y when the focus arrives, here the three cells of -25, and the description falls
  // back to w. The number begins at column 20, so the cursor is at 20 + 3 = 23. Item on row 8 is
  // plain text in g and takes no part in the Tab order.
  expectShown({keyDown(tui::kbTab)}, R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]══════════════════════════ Stationery ═══════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Item          12345                                                    ║░░░
░░║                                                                         ║░░░
░░║  Description    Blue pens, box of ten                                   ║░░░
░░║                                                                         ║░░░
░░║  Quantity       -25                                                     ║░░░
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

)",
              R"(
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
uuWggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgWWWWWWWWWWWWWggwyyywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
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
              {23, 12});
  // Queued after both comparisons, because it ends the dialog. Put before the second one, it would
  // close the box first, the Tab and its comparison would never be played, and shown would stop at
  // 1.
  driver.push(keyDown(tui::kbEsc));
  // This call plays the script queued above. The number appears on the Item row, and the
  // description and quantity are the starting contents of the two fields. Both are valid and were
  // not edited, yet Esc gives nullopt: the caller can tell a cancelled dialog from one accepted
  // without a change.
  EXPECT_EQ(EnterItem(app, 12345, {"Blue pens, box of ten", -25}), std::nullopt);
  // One for the dialog as it opened and one for after the Tab; a lower count means that a
  // comparison was skipped, not that it passed.
  EXPECT_EQ(shown, 2);
}

// The frame, the hint and the buttons stand where they do in the item dialog, but the fields
// differ. The description is plain text here, on row 8, so the focus starts in Quantity on row 10
// and goes on to Remark on row 12. The two screens hold the same characters, so the step from one
// field to the other shows only in colours and cursor.
TEST_F(EntryDialogScreensTest, MovementDialog) {
  // The title is the word passed as the second argument of EnterMovement. The fixed description
  // starts at column 19 and the text of the fields at column 20, because a field spans one blank
  // cell before its text; the 7 therefore puts the cursor at column 21. The OK button is b and
  // Cancel is c although the focus is in a field and on neither button, and r marks the hot letter
  // of each.
  expectShown({}, R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]══════════════════════════════ In ═══════════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Stationery    Blue pens, box of ten                                    ║░░░
░░║                                                                         ║░░░
░░║  Quantity       7                                                       ║░░░
░░║                                                                         ║░░░
░░║  Remark         from stores                                             ║░░░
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

)",
              R"(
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
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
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
              {21, 10});
  // Remark now has the W label and the y contents, and the 7 on row 10 is back to w. The remark
  // begins at column 20 and has 11 characters, which puts the cursor at 20 + 11 = 31. The blank
  // between the two words is y as well: the colour covers the contents from first to last
  // character, not word by word.
  expectShown({keyDown(tui::kbTab)}, R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]══════════════════════════════ In ═══════════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Stationery    Blue pens, box of ten                                    ║░░░
░░║                                                                         ║░░░
░░║  Quantity       7                                                       ║░░░
░░║                                                                         ║░░░
░░║  Remark         from stores                                             ║░░░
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

)",
              R"(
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
uuWggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgWWWWWWWWWWWWWggwyyyyyyyyyyywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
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
              {31, 12});
  // Comes last in the script for the same reason as in the item dialog: what is queued behind the
  // closing key would not be played in this dialog.
  driver.push(keyDown(tui::kbEsc));
  // The braces hold the starting quantity and remark. As in the item dialog, Esc gives nullopt
  // even though both fields hold usable values, so a cancelled movement cannot be mistaken for one
  // of 7.
  EXPECT_EQ(EnterMovement(app, "In", "Blue pens, box of ten", {7, "from stores"}), std::nullopt);
  // Confirms that the comparisons for Quantity and for Remark were both played before the Esc.
  EXPECT_EQ(shown, 2);
}

// Checks the picker with the focus in the list and then in the Find field. The box is 22 rows
// high, so on the desktop of 23 rows (23 - 22) / 2 is 0 and its frame starts at row 1, leaving a
// single row of desktop below it. The list takes rows 4 to 14, columns 5 to 71, with the scroll
// bar in column 72.
TEST_F(EntryDialogScreensTest, ItemPicker) {
  // The register has to be there before PickItem runs. Its order, Pencil, Paper, Pen, is not the
  // order on the screen: the list comes sorted by description as Paper, Pen, Pencil, with Pen
  // ahead of the longer word that begins with it. The quantities have different widths and one has
  // a sign, which shows that the column is aligned on its right edge, at column 70 under the end
  // of the heading.
  MakeRegister({MakeRecord("AAAAAAAA.LOG", "Pencil", 12), MakeRecord("BBBBBBBB.LOG", "Paper", -5),
                MakeRecord("CCCCCCCC.LOG", "Pen", 300)});
  // The list has the focus at the start, with its first row in w and the others in c, and the
  // colour runs across the full width of the list, blanks included. The descriptions start at
  // column 6 because column 5 is kept free for a mark. With three records and eleven rows nothing
  // needs to scroll, but the bar is drawn all the same, with its ■ at the top. In Find and Filter
  // the h cells are the hot letters, F at column 5 and l at column 7.
  expectShown({}, R"(

░░╔═[■]════════════════════════ Stationery List ════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Description                                               Quantity     ║░░░
░░║   Paper                                                          -5 ▲   ║░░░
░░║   Pen                                                           300 ■   ║░░░
░░║   Pencil                                                         12 ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▼   ║░░░
░░║                                                                         ║░░░
░░║  Find (case-sensitive)                                                  ║░░░
░░║  Filter (any words)                                   3 of 3            ║░░░
░░║  Press <F> to search; <Enter> to select; <Esc> to cancel                ║░░░
░░║  Press <Alt+L> to filter by any words                                   ║░░░
░░║                                                    OK    ▄  Cancel  ▄   ║░░░
░░║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░

)",
              R"(
................................................................................
uuWWWuWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWuuu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwzgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgghggggggggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
uuWgggghggggggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwgggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggbbbrbbbbbggcrcccccccggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWssu
uuuusssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssu
................................................................................
)",
              {5, 4});
  // The Tab leaves the list for Find, and the P is typed into that field. The first list row is
  // now b instead of w: it is still the current row, but of a list without the focus. Paper was
  // current already and begins with P, so the search moves nothing, and the count stays at 3 of 3
  // because Find, unlike a filter, hides no rows. The P stands at column 29, so the cursor is at
  // 30. It is w and not y, which is kept for contents that were there when the focus arrived.
  expectShown({keyDown(tui::kbTab), tui::charDown('P')}, R"(

░░╔═[■]════════════════════════ Stationery List ════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Description                                               Quantity     ║░░░
░░║   Paper                                                          -5 ▲   ║░░░
░░║   Pen                                                           300 ■   ║░░░
░░║   Pencil                                                         12 ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▼   ║░░░
░░║                                                                         ║░░░
░░║  Find (case-sensitive)   P                                              ║░░░
░░║  Filter (any words)                                   3 of 3            ║░░░
░░║  Press <F> to search; <Enter> to select; <Esc> to cancel                ║░░░
░░║  Press <Alt+L> to filter by any words                                   ║░░░
░░║                                                    OK    ▄  Cancel  ▄   ║░░░
░░║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░

)",
              R"(
................................................................................
uuWWWuWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWuuu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWggbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbzgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgWhWWWWWWWWWWWWWWWWWWWWWgwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
uuWgggghggggggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwgggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggbbbrbbbbbggcrcccccccggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWssu
uuuusssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssu
................................................................................
)",
              {30, 16});
  // The focus is in the Find field when this arrives, and it closes the whole picker from there;
  // no second Esc is needed to leave the field first.
  driver.push(keyDown(tui::kbEsc));
  // Here cancelling is reported as 0 and not as nullopt. Record 0 of the register is not counted
  // as an item, as the About tests show with a register of that record alone, so 0 cannot be
  // confused with a picked one. The search had a match, but a match alone picks nothing.
  EXPECT_EQ(PickItem(app), 0);
  // Both the list and the Find field were seen; the Esc that gives the 0 above would also give it
  // if no comparison had run.
  EXPECT_EQ(shown, 2);
}

// The ! before a description marks low stock. An item is low when it has a minimum and its
// quantity is at or below that minimum. The four records cover the cases around this rule: equal
// to it (12 and 12), below a minimum of 0 (-5), one above it (300 and 299), and no minimum at all.
// A minimum of 0 is therefore different from an empty one.
TEST_F(EntryDialogScreensTest, ItemPickerMarksLowStock) {
  // The log names tie these records to the lines of QUELBX.ITM written below, so a name changed in
  // one place and not in the other would separate an item from its minimum. Ink has a quantity of
  // 0 and would count as low if its empty minimum were read as 0; its missing mark is what tells
  // the two apart.
  MakeRegister({MakeRecord("AAAAAAAA.LOG", "Pencil", 12), MakeRecord("BBBBBBBB.LOG", "Paper", -5),
                MakeRecord("CCCCCCCC.LOG", "Pen", 300), MakeRecord("DDDDDDDD.LOG", "Ink", 0)});
  // Pencil at its minimum and Paper below it are low; Pen is above its minimum, and Ink has an
  // order-up-to but no minimum.
  folder_.write("QUELBX.ITM",
                "log name\tminimum\torder up to\twhere kept\r\n"
                "AAAAAAAA.LOG\t12\t\t\r\nBBBBBBBB.LOG\t0\t10\tShelf\r\n"
                "CCCCCCCC.LOG\t299\t\t\r\nDDDDDDDD.LOG\t\t5\t\r\n");
  // The rows come sorted as Ink, Paper, Pen, Pencil, and the marks do not disturb that order. A
  // mark sits in column 5, before the description, so marked and unmarked names still line up at
  // column 6. It changes only the text: Paper and Pencil have the same c colour as Pen, and the w
  // of the first row belongs to the current row, not to its stock. The count takes in marked and
  // unmarked items alike, 4 of 4.
  expectShown({}, R"(

░░╔═[■]════════════════════════ Stationery List ════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Description                                               Quantity     ║░░░
░░║   Ink                                                             0 ▲   ║░░░
░░║  !Paper                                                          -5 ■   ║░░░
░░║   Pen                                                           300 ▒   ║░░░
░░║  !Pencil                                                         12 ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▼   ║░░░
░░║                                                                         ║░░░
░░║  Find (case-sensitive)                                                  ║░░░
░░║  Filter (any words)                                   4 of 4            ║░░░
░░║  Press <F> to search; <Enter> to select; <Esc> to cancel                ║░░░
░░║  Press <Alt+L> to filter by any words                                   ║░░░
░░║                                                    OK    ▄  Cancel  ▄   ║░░░
░░║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░

)",
              R"(
................................................................................
uuWWWuWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWuuu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwzgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgghggggggggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
uuWgggghggggggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwgggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggbbbrbbbbbggcrcccccccggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWssu
uuuusssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssu
................................................................................
)",
              {5, 4});
  // Three times Down goes from Ink on row 4 to Pencil on row 7, the last item, and the w row of
  // the map moves with it while Ink turns to c. The ■ of the scroll bar goes from row 5 to row 13,
  // right above the lower arrow, although no row has scrolled: it follows the current item within
  // the list, not the part in view. The expected cursor stays at column 5, row 4, so the colour is
  // what shows the current row.
  expectShown({keyDown(tui::kbDown), keyDown(tui::kbDown), keyDown(tui::kbDown)}, R"(

░░╔═[■]════════════════════════ Stationery List ════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Description                                               Quantity     ║░░░
░░║   Ink                                                             0 ▲   ║░░░
░░║  !Paper                                                          -5 ▒   ║░░░
░░║   Pen                                                           300 ▒   ║░░░
░░║  !Pencil                                                         12 ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ■   ║░░░
░░║                                                                     ▼   ║░░░
░░║                                                                         ║░░░
░░║  Find (case-sensitive)                                                  ║░░░
░░║  Filter (any words)                                   4 of 4            ║░░░
░░║  Press <F> to search; <Enter> to select; <Esc> to cancel                ║░░░
░░║  Press <Alt+L> to filter by any words                                   ║░░░
░░║                                                    OK    ▄  Cancel  ▄   ║░░░
░░║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░

)",
              R"(
................................................................................
uuWWWuWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWuuu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwzgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccczgggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgghggggggggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
uuWgggghggggggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwgggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggbbbrbbbbbggcrcccccccggggWssu
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWssu
uuuusssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssu
................................................................................
)",
              {5, 4});
  // Sent with Pencil current, the last row and a marked one, so that the result below covers a
  // cancel after the current row has been moved.
  driver.push(keyDown(tui::kbEsc));
  // Still 0 although the current row is no longer the first: Esc drops the position and gives back
  // neither the row nor the record. Both files, the register and QUELBX.ITM, had to be written
  // before this call for the marks to appear.
  EXPECT_EQ(PickItem(app), 0);
  // One comparison for the marks on the freshly opened list and one for the list after the three
  // Downs.
  EXPECT_EQ(shown, 2);
}

// The one test in this group that ends with an accepted dialog. It looks at the box before and
// after a number is typed, so here the characters differ between the two steps while the colour
// maps are the same.
TEST_F(EntryDialogScreensTest, CountDialog) {
  // The first three rows, 8 to 10, are plain text in g: the description, the quantity on hand and
  // the last count. The fields follow on rows 11 and 12. Counted opens empty and is not filled in
  // with the -25 on hand, so the cursor is at column 20, where the first digit will go. An empty
  // field shows no y cells, and the focus is visible only in the W label and the cursor. The plain
  // -25 starts at column 19, one cell to the left of the text in a field.
  expectShown({}, R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]═════════════════════════════ Count ═════════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Stationery    Blue pens, box of ten                                    ║░░░
░░║  On hand       -25                                                      ║░░░
░░║  Last counted  25/12/2026 13:05, anna at desk3                          ║░░░
░░║  Counted                                                                ║░░░
░░║  Remark                                                                 ║░░░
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

)",
              R"(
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
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgWWWWWWWWWWWWWggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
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
              {20, 11});
  // Typed gives one key event for each character, so the 3 and the 7 go into the field one after
  // the other and the cursor moves from column 20 to 22. The colour map is the same as before:
  // typed digits are w, not the y of contents found on arrival. The quantity on hand stays at -25,
  // as the dialog only takes the number in and does not work out a difference on the screen.
  expectShown(Typed("37"), R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]═════════════════════════════ Count ═════════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Stationery    Blue pens, box of ten                                    ║░░░
░░║  On hand       -25                                                      ║░░░
░░║  Last counted  25/12/2026 13:05, anna at desk3                          ║░░░
░░║  Counted        37                                                      ║░░░
░░║  Remark                                                                 ║░░░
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

)",
              R"(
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
uuWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggWssu
uuWgWWWWWWWWWWWWWggwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggWssu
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
              {22, 11});
  // Enter and not Esc, so OK takes the typed 37. The focus is still in Counted: the default button
  // answers Enter from a field, and the remark need not be visited. As 37 is a valid number, no
  // error box opens, and one Enter is enough.
  driver.push(keyDown(tui::kbEnter));
  // The third value is shown as it is given, on the Last counted row. The remark was never filled
  // in and comes back as an empty string, not as a missing answer. The extra parentheses around
  // the expected value are needed because EXPECT_EQ is a macro: the preprocessor does not treat
  // braces as grouping and would split the arguments at the comma after 37.
  EXPECT_EQ(EnterCount(app, {"Blue pens, box of ten", -25, "25/12/2026 13:05, anna at desk3"}),
            (MovementInput{37, ""}));
  // The result above needs only the 37 and the Enter, so it could be right even if neither screen
  // had been compared; this makes sure that both were.
  EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace qb::test
