// The stationery list's keys (F9): each gives its command on the focused item with no second
// picker, and the list comes back made anew on that item, showing what the command changed, with
// the filter it had; whole screens before and after. The pickers of the other commands stay as
// they were.

#include "app/list_actions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/stock_app.h"
#include "logs/log_writer.h"
#include "logs/text_helpers.h"
#include "stock/stock_file.h"
#include "support/record_builder.h"
#include "support/screen_compare.h"
#include "support/test_register.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/standard_palettes.h"

namespace qb {
namespace {

using test::MakeRecord;
using test::ReadBytes;
using test::RecordAt;
using test::WriteBytes;
using namespace tui;

// Pencil HB (1, 12 on hand), Paper A4 (2, 40) and Pen, blue (3, 5), listed Paper A4, Pen, blue,
// Pencil HB.
class ListActionsTest : public test::RegisterTest {
 protected:
  // The records are numbered as they stand here, while the list sorts by description: "Paper"
  // comes before "Pen", and "Pen, blue" before "Pencil HB" because a comma sorts before a "c". So
  // Pencil HB is record 1 and yet the last line, which several tests reach with End.
  void SetUp() override {
    RegisterTest::SetUp();
    MakeRegister({MakeRecord("AAAAAAAA.LOG", "Pencil HB", 12),
                  MakeRecord("BBBBBBBB.LOG", "Paper A4", 40),
                  MakeRecord("CCCCCCCC.LOG", "Pen, blue", 5)});
    // Closed before a test starts a StockApp, which shares this global with the fixture.
    StockFile.close();
    WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
    // Every item gets a log with a header and no bookings, so the tests know the exact bytes a
    // booking adds.
    for (const char* name : {"AAAAAAAA.LOG", "BBBBBBBB.LOG", "CCCCCCCC.LOG"})
      WriteBytes(path(name), LogHeader("x"));
  }
  // Reads the register's bytes rather than the program's state, so it shows what was really
  // stored. Records count from 1 here: OnHand(3) is Pen, blue.
  std::int16_t OnHand(std::size_t n) const { return RecordAt(datBytes(), n).Quantity; }
  // Adds Alt+X at the end of the script and runs it, so a test must have queued all its keys and
  // checks before it calls this.
  void Run(HeadlessDriver& d) {
    d.push(keyDown(kbAltX));
    StockApp app(d, ProgramDir);
    app.run();
  }
};

// "pen" is found in "Pen, blue" whatever the case of its letters, and inside the word "Pencil";
// "Paper A4" lacks it, hence 2 of 3. The scroll bar's thumb is at the top, so the focus is on the
// first line shown, Pen, blue.
constexpr std::string_view Filtered = R"(
 Stationery  Record  Reports
░░╔═[■]════════════════════════ Stationery List ════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Description                                               Quantity     ║░░░
░░║   Pen, blue                                                       5 ▲   ║░░░
░░║   Pencil HB                                                      12 ■   ║░░░
░░║                                                                     ▒   ║░░░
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
░░║  Filter (any words)      pen                          2 of 3            ║░░░
░░║  Press <F> to search; <Enter> to select; <Esc> to cancel                ║░░░
░░║  Press <Alt+L> to filter by any words   <Ctrl+V> Log  <Ctrl+P> Print    ║░░░
░░║  <F2> In  <F3> Out  <F4> Edit  <F7> Count          OK    ▄  Cancel  ▄   ║░░░
░░║  <F8> Remove  <Ctrl+O> Correct  <Ctrl+L> Levels  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// The dialog opens with quantity 0, so the balance after is still 5. The list is off the screen
// while the command runs.
constexpr std::string_view OutOfPen = R"(
 Stationery  Record  Reports
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]══════════════════════════════ Out ══════════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Stationery    Pen, blue                                                ║░░░
░░║                                                                         ║░░░
░░║  Quantity       0                                                       ║░░░
░░║                On hand 5, balance after 5                               ║░░░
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
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// The same as the filtered list before the booking but for one number: Pen, blue went from 5 to 3.
// The filter text, the count and the thumb must all have come back.
constexpr std::string_view BackOnPen = R"(
 Stationery  Record  Reports
░░╔═[■]════════════════════════ Stationery List ════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Description                                               Quantity     ║░░░
░░║   Pen, blue                                                       3 ▲   ║░░░
░░║   Pencil HB                                                      12 ■   ║░░░
░░║                                                                     ▒   ║░░░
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
░░║  Filter (any words)      pen                          2 of 3            ║░░░
░░║  Press <F> to search; <Enter> to select; <Esc> to cancel                ║░░░
░░║  Press <Alt+L> to filter by any words   <Ctrl+V> Log  <Ctrl+P> Print    ║░░░
░░║  <F2> In  <F3> Out  <F4> Edit  <F7> Count          OK    ▄  Cancel  ▄   ║░░░
░░║  <F8> Remove  <Ctrl+O> Correct  <Ctrl+L> Levels  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// Two bookings in one visit to the list: Out 2, then In 4. The second works without any key to
// move the focus, which proves that the list came back on the same item.
TEST_F(ListActionsTest, OutFromTheFilteredListComesBackOnTheItemWithItsNewQuantity) {
  HeadlessDriver d(80, 25);
  // Alt+L moves to the filter line, so the letters typed next narrow the list and do not go to the
  // find line.
  d.push({keyDown(kbF9), keyDown(altKey('L'))});
  d.type("pen");
  d.then([&] { expectScreen(d, Filtered); });
  // The Out dialog of the focused item at once: no second picker.
  d.push(keyDown(kbF3));
  // Compared before the quantity is typed, so the screen still has the dialog's opening values.
  d.then([&] { expectScreen(d, OutOfPen); });
  d.type("2");
  // Enter accepts the dialog with an empty remark; the command then stores the booking and the
  // list is built again.
  d.push(keyDown(kbEnter));
  d.then([&] { expectScreen(d, BackOnPen); });
  // Still on Pen, blue, and still in the filter: F2 now books In on it.
  d.push(keyDown(kbF2));
  d.type("4");
  // Enter books the 4 in, which brings the list back once more; Esc then closes the list, so that
  // the Alt+X from Run reaches the desktop.
  d.push({keyDown(kbEnter), keyDown(kbEsc)});
  Run(d);
  // 5 on hand, less 2, plus 4.
  EXPECT_EQ(OnHand(3), 7);
  // The log must hold just these two lines after its header, in the order of booking, each with
  // the balance it left: 5 - 2 = 3, then 3 + 4 = 7.
  EXPECT_EQ(ReadBytes(path("CCCCCCCC.LOG")),
            LogHeader("x") + FormatLogLine({2, "", TodayText(), 3}, Direction::Out) + "\r\n" +
                FormatLogLine({4, "", TodayText(), 7}, Direction::In) + "\r\n");
}

// The description runs over to a second row, breaking at its space. The marks around Yes show that
// it is the button Enter would press.
constexpr std::string_view RemoveQuestion = R"(
 Stationery  Record  Reports
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░╔═[■]══════════ Confirm ═══════════════╗░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░║                                      ║░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░║  Are you sure want to delete Pen,    ║░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░║  blue?                               ║░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░║                                      ║░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░║                                      ║░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░║        ►  Yes  ◄▄     No    ▄        ║░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░║         ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀        ║░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░╚══════════════════════════════════════╝░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// Two lines are left, and the thumb stands at the bottom of its track, so the focus is on the
// second, Pencil HB. The count says 2 of 2: the removed item is gone from the total too.
constexpr std::string_view AfterTheRemoval = R"(
 Stationery  Record  Reports
░░╔═[■]════════════════════════ Stationery List ════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Description                                               Quantity     ║░░░
░░║   Paper A4                                                       40 ▲   ║░░░
░░║   Pencil HB                                                      12 ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ■   ║░░░
░░║                                                                     ▼   ║░░░
░░║                                                                         ║░░░
░░║  Find (case-sensitive)                                                  ║░░░
░░║  Filter (any words)                                   2 of 2            ║░░░
░░║  Press <F> to search; <Enter> to select; <Esc> to cancel                ║░░░
░░║  Press <Alt+L> to filter by any words   <Ctrl+V> Log  <Ctrl+P> Print    ║░░░
░░║  <F2> In  <F3> Out  <F4> Edit  <F7> Count          OK    ▄  Cancel  ▄   ║░░░
░░║  <F8> Remove  <Ctrl+O> Correct  <Ctrl+L> Levels  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// The dialog names the item by its number in the register, 1, and not by its line in the list,
// which is 2.
constexpr std::string_view EditOfTheNext = R"(
 Stationery  Record  Reports
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]══════════════════════════ Stationery ═══════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Item          1                                                        ║░░░
░░║                                                                         ║░░░
░░║  Description    Pencil HB                                               ║░░░
░░║                                                                         ║░░░
░░║  Quantity       12                                                      ║░░░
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
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// Removes the middle line, so that there is a neighbour on both sides and the test can tell which
// of them gets the focus.
TEST_F(ListActionsTest, AfterARemovalTheListIsMadeAnewOnTheItemAfterIt) {
  HeadlessDriver d(80, 25);
  // The list opens on its first line, Paper A4; Down goes to Pen, blue, and F8 asks about that.
  d.push({keyDown(kbF9), keyDown(kbDown), keyDown(kbF8)});
  d.then([&] { expectScreen(d, RemoveQuestion); });
  d.push(charDown('y'));
  // The list has been read again from the register by now: the line is gone without the user
  // opening the list anew.
  d.then([&] { expectScreen(d, AfterTheRemoval); });
  // The focus is on Pencil HB, which followed Pen, blue: F4 edits it.
  d.push(keyDown(kbF4));
  d.then([&] { expectScreen(d, EditOfTheNext); });
  // The first Esc leaves the edit dialog unchanged, the second closes the list that came back
  // after it.
  d.push({keyDown(kbEsc), keyDown(kbEsc)});
  Run(d);
  // Two items are left but the file has the size of three records, so it holds one record besides
  // those of the items.
  EXPECT_EQ(datBytes().size(), 3 * RecordSize);
  // Removing an item takes its log file with it.
  EXPECT_FALSE(exists("CCCCCCCC.LOG"));
}

// "A pencil" sorts before "Paper A4", so the item has moved from the last line to the first. The
// thumb has gone to the top with it; had the focus kept its place in the list, it would be on Pen,
// blue.
constexpr std::string_view Edited = R"(
 Stationery  Record  Reports
░░╔═[■]════════════════════════ Stationery List ════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Description                                               Quantity     ║░░░
░░║   A pencil                                                       12 ▲   ║░░░
░░║   Paper A4                                                       40 ■   ║░░░
░░║   Pen, blue                                                       5 ▒   ║░░░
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
░░║  Press <Alt+L> to filter by any words   <Ctrl+V> Log  <Ctrl+P> Print    ║░░░
░░║  <F2> In  <F3> Out  <F4> Edit  <F7> Count          OK    ▄  Cancel  ▄   ║░░░
░░║  <F8> Remove  <Ctrl+O> Correct  <Ctrl+L> Levels  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// The dialog has the new description, which shows that the focus followed the item. The edit left
// the quantity at 12, and the log, a mere header, holds no count.
constexpr std::string_view CountOfTheEdited = R"(
 Stationery  Record  Reports
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]═════════════════════════════ Count ═════════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Stationery    A pencil                                                 ║░░░
░░║  On hand       12                                                       ║░░░
░░║  Last counted  never                                                    ║░░░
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
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// Where the item the list stood on is gone from it, the focus goes to the line that followed it,
// or to the one before it when it was the last; F4 shows which item that is.
TEST_F(ListActionsTest, AnItemGoneFromTheListLeavesTheFocusOnItsNeighbour) {
  // One way for the focused item to drop out of the list, with the line that must have the focus
  // afterwards.
  struct Case {
    const char* name;
    // Pressed after F9, with the list open on its first line.
    std::vector<Event> keys;
    // Empty when the last key leaves no dialog to fill in; the Enter that would accept it is then
    // not sent either.
    std::string typed;  // typed into the dialog the last key opened
    // A piece of the edit dialog that F4 opens: its label and the description, spaced as on the
    // screen.
    const char* focused;
  };
  // In the first case Pencil HB goes from the end, and Pen, blue before it is the new last line.
  // In the second, Pen, blue becomes "Ink", which the filter hides though the item is still in the
  // register.
  const Case cases[] = {
      {"the last line removed",
       {keyDown(kbEnd), keyDown(kbF8), charDown('y')},
       "",
       "Description    Pen, blue"},
      // Renamed past the filter "pen": Paper A4 does not show, so the line after it does.
      {"renamed past the filter",
       {keyDown(altKey('L')), charDown('p'), charDown('e'), charDown('n'), keyDown(kbF4)},
       "Ink",
       "Description    Pencil HB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case removes an item, and GoogleTest sets the fixture up once for a test, not for
    // a case. So the folder is cleared and filled again by hand; GoogleTest's own TearDown then
    // follows the last case.
    RegisterTest::TearDown();
    SetUp();
    HeadlessDriver d(80, 25);
    std::string shown;
    d.push(keyDown(kbF9));
    for (const Event& e : c.keys) d.push(e);
    // With no text to type the list itself is in front, and an Enter would choose its line instead
    // of accepting a dialog.
    if (!c.typed.empty()) {
      d.type(c.typed);
      d.push(keyDown(kbEnter));
    }
    d.push(keyDown(kbF4));
    // The text is copied while the program runs and compared after it, when the dialog is long
    // gone from the screen.
    d.then([&] { shown = d.screen().toText(); });
    // Out of the edit dialog, then out of the list.
    d.push({keyDown(kbEsc), keyDown(kbEsc)});
    Run(d);
    // Only the description is looked for, since the rest of the dialog has its whole screen in the
    // removal test.
    EXPECT_NE(shown.find(c.focused), std::string::npos) << shown;
  }
}

// The list is sorted, so a new description can put the item on another line; the focus must go by
// the item and not by the line's number.
TEST_F(ListActionsTest, AnEditedDescriptionMovesTheItemAndTheFocusGoesWithIt) {
  HeadlessDriver d(80, 25);
  // End goes to Pencil HB, record 1, and F4 opens its edit dialog.
  d.push({keyDown(kbF9), keyDown(kbEnd), keyDown(kbF4)});
  d.type("A pencil");  // over the description, selected as the dialog opens
  d.push(keyDown(kbEnter));
  d.then([&] { expectScreen(d, Edited); });
  // A second command straight from the list that came back, without moving: it has to work on the
  // renamed item.
  d.push(keyDown(kbF7));
  d.then([&] { expectScreen(d, CountOfTheEdited); });
  d.push({keyDown(kbEsc), keyDown(kbEsc)});
  Run(d);
  // The item moved in the list alone: in the register it is still record 1.
  EXPECT_EQ(RecordAt(datBytes(), 1).Description.get(), "A pencil");
}

// The list again on its last line, Pencil HB (the scroll bar's thumb at the bottom).
constexpr std::string_view BackOnTheLastLine = R"(
 Stationery  Record  Reports
░░╔═[■]════════════════════════ Stationery List ════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Description                                               Quantity     ║░░░
░░║   Paper A4                                                       40 ▲   ║░░░
░░║   Pen, blue                                                       5 ▒   ║░░░
░░║   Pencil HB                                                      12 ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ▒   ║░░░
░░║                                                                     ■   ║░░░
░░║                                                                     ▼   ║░░░
░░║                                                                         ║░░░
░░║  Find (case-sensitive)                                                  ║░░░
░░║  Filter (any words)                                   3 of 3            ║░░░
░░║  Press <F> to search; <Enter> to select; <Esc> to cancel                ║░░░
░░║  Press <Alt+L> to filter by any words   <Ctrl+V> Log  <Ctrl+P> Print    ║░░░
░░║  <F2> In  <F3> Out  <F4> Edit  <F7> Count          OK    ▄  Cancel  ▄   ║░░░
░░║  <F8> Remove  <Ctrl+O> Correct  <Ctrl+L> Levels  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// Goes through the keys that open a dialog, once for each: the dialog must be the right one, for
// the focused item, and leaving it with Esc must bring back the same list and change nothing.
// Ctrl+V opens a window instead and has its own tests below.
TEST_F(ListActionsTest, EachKeyGivesItsCommandOnTheFocusedItemAndTheListComesBack) {
  // SetUp leaves the log with a header alone; Ctrl+O needs bookings to choose from.
  WriteBytes(path("AAAAAAAA.LOG"),
             LogHeader("x") + FormatLogLine({12, "", "01/12/2026", 12}, Direction::In) + "\r\n" +
                 FormatLogLine({3, "", "02/12/2026", 9}, Direction::Out) + "\r\n");
  struct Case {
    KeyCode key;
    // Written with the frame's line on both sides, so it matches a window title and not the same
    // word elsewhere: "═ Stationery ═" is found neither in the menu bar nor in the title
    // "Stationery List".
    const char* title;
    const char* item;  // how the command's dialog names the item
  };
  // The question for F8 breaks its text after "Pencil", with "HB?" on the next row, so its piece
  // stops there. The other pieces are a label and the description as they stand on one row.
  const Case cases[] = {
      {kbF2, "═ In ═", "Stationery    Pencil HB"},
      {kbF3, "═ Out ═", "Stationery    Pencil HB"},
      {kbF4, "═ Stationery ═", "Description    Pencil HB"},
      {kbF7, "═ Count ═", "Stationery    Pencil HB"},
      {kbF8, "═ Confirm ═", "delete Pencil"},
      {ctrlKey('o'), "═ Correct a Booking ═", "Stationery    Pencil HB"},
      {ctrlKey('l'), "═ Levels ═", "Stationery    Pencil HB"},
  };
  // The bytes before any case runs. No case stores anything, so the same copy serves them all and
  // the register needs no new set-up between them. The underscore is there because "register" is a
  // C++ keyword.
  const std::string register_ = datBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    HeadlessDriver d(80, 25);
    std::string shown, back;
    // End puts the focus on Pencil HB, the last line. A list that came back on its first line
    // would thus be noticed.
    d.push({keyDown(kbF9), keyDown(kbEnd), keyDown(c.key)});
    d.then([&] { shown = d.screen().toText(); });
    // Esc leaves the command's dialog; F4 then shows which item the list came back on.
    d.push(keyDown(kbEsc));
    // Compares the whole list after the cancelled command: same lines, same quantities, and the
    // thumb still at the bottom.
    d.then([&] { expectScreen(d, BackOnTheLastLine); });
    d.push(keyDown(kbF4));
    d.then([&] { back = d.screen().toText(); });
    // Leaves the edit dialog and then the list, so that Alt+X finds the desktop.
    d.push({keyDown(kbEsc), keyDown(kbEsc)});
    Run(d);
    EXPECT_NE(shown.find(c.title), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.item), std::string::npos) << shown;
    // The picker's title must be off the screen while the command's dialog is up; a second picker
    // would show it.
    EXPECT_EQ(shown.find("Stationery List"), std::string::npos) << "no second picker";
    EXPECT_NE(back.find("Description    Pencil HB"), std::string::npos) << back;
    // Neither the command left with Esc nor the F4 after it may write to the register.
    EXPECT_EQ(datBytes(), register_);
  }
}

// The log opens as a window on the desktop, not as a dialog over the list, so the list must close
// for good here.
TEST_F(ListActionsTest, ViewLogLeavesTheListForTheLogWindow) {
  HeadlessDriver d(80, 25);
  std::string shown;
  // No Esc follows, unlike in the tests above: the Alt+X from Run must work at once, which it
  // could not if the list were still open.
  d.push({keyDown(kbF9), keyDown(kbEnd), keyDown(ctrlKey('v'))});
  d.then([&] { shown = d.screen().toText(); });
  Run(d);
  // The file name followed by the frame's line is the end of the window's title, so a message that
  // merely names the file does not pass.
  EXPECT_NE(shown.find("AAAAAAAA.LOG ═"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Stationery List"), std::string::npos) << shown;
}

// The list closes for a log window, so when the log fails to open there would be nothing left on
// the screen; the user gets the message and then the list again.
TEST_F(ListActionsTest, ALogThatCannotBeOpenedIsReportedAndTheListComesBack) {
  // SetUp made this log; without it the item is still in the register and in the list, and only
  // opening the log fails.
  std::filesystem::remove(path("AAAAAAAA.LOG"));
  HeadlessDriver d(80, 25);
  std::string shown, back;
  d.push({keyDown(kbF9), keyDown(kbEnd), keyDown(ctrlKey('v'))});
  d.then([&] { shown = d.screen().toText(); });
  // Puts the message away, after which the list must be back.
  d.push(keyDown(kbEnter));
  d.then([&] { back = d.screen().toText(); });
  // Closes the list that came back, one Esc being enough as no dialog is above it.
  d.push(keyDown(kbEsc));
  Run(d);
  EXPECT_NE(shown.find("Could not open"), std::string::npos) << shown;
  EXPECT_NE(back.find("Stationery List"), std::string::npos) << back;
}

// No description contains "zzz", so there is no line and no focused item, and the count is 0 of 3.
// The hints for the keys stay on the screen even so.
constexpr std::string_view NothingShown = R"(
 Stationery  Record  Reports
░░╔═[■]════════════════════════ Stationery List ════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Description                                               Quantity     ║░░░
░░║                                                                     ▲   ║░░░
░░║                                                                     ■   ║░░░
░░║                                                                     ▒   ║░░░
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
░░║  Filter (any words)      zzz                          0 of 3            ║░░░
░░║  Press <F> to search; <Enter> to select; <Esc> to cancel                ║░░░
░░║  Press <Alt+L> to filter by any words   <Ctrl+V> Log  <Ctrl+P> Print    ║░░░
░░║  <F2> In  <F3> Out  <F4> Edit  <F7> Count          OK    ▄  Cancel  ▄   ║░░░
░░║  <F8> Remove  <Ctrl+O> Correct  <Ctrl+L> Levels  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// With no item to give the command, a key must open neither a dialog nor a picker and must leave
// the filter as it was.
TEST_F(ListActionsTest, WithNoLineShownTheKeysDoNothing) {
  HeadlessDriver d(80, 25);
  d.push({keyDown(kbF9), keyDown(altKey('L'))});
  d.type("zzz");
  // An F key that books, one that removes and a Ctrl key. Any dialog they opened would cover the
  // list in the check that follows.
  d.push({keyDown(kbF2), keyDown(kbF8), keyDown(ctrlKey('o'))});
  d.then([&] { expectScreen(d, NothingShown); });
  d.push(keyDown(kbEsc));
  // Nothing has run yet, the keys are only queued, so these are the bytes from before the test's
  // script.
  const std::string register_ = datBytes();
  Run(d);
  EXPECT_EQ(datBytes(), register_);
}

// The picker as a command opens it for itself: the same list, but without the hints for the list's
// keys. Only the hint for Alt+L is left, since the filter works in both.
constexpr std::string_view PlainPicker = R"(
 Stationery  Record  Reports
░░╔═[■]════════════════════════ Stationery List ════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  Description                                               Quantity     ║░░░
░░║   Paper A4                                                       40 ▲   ║░░░
░░║   Pen, blue                                                       5 ■   ║░░░
░░║   Pencil HB                                                      12 ▒   ║░░░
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
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// These pickers already have a command waiting for the item, so the list's keys must not start
// another one inside it.
TEST_F(ListActionsTest, TheOtherCommandsPickersTakeNoneOfTheListsKeys) {
  // Two commands come by their keys and three as command events, which the driver queues in the
  // same way.
  const Event opens[] = {keyDown(kbF2), keyDown(kbF3), command(cmEditItem),
                         command(cmCorrectBooking), command(cmViewLog)};
  const std::string register_ = datBytes();
  for (const Event& open : opens) {
    HeadlessDriver d(80, 25);
    d.push(open);
    d.then([&] { expectScreen(d, PlainPicker); });
    // The keys are taken from the table the list itself uses, so an action added there is tried
    // here without a change to the test.
    for (const ListAction& a : ListActions()) d.push(keyDown(a.key));
    // The same screen once more: no key may have opened a dialog, moved the focus or put text in
    // the find or filter line.
    d.then([&] { expectScreen(d, PlainPicker); });
    // A single Esc closes the picker and with it the command; nothing is chosen, so the register
    // must be unchanged.
    d.push(keyDown(kbEsc));
    Run(d);
    EXPECT_EQ(datBytes(), register_);
  }
}

}  // namespace
}  // namespace qb
