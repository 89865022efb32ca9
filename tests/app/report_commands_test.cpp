// The Reports menu's flows: the order and period dialogs as the program shows them, each report
// in its window, the pages printed through the spooler byte for byte, a period refused, and a
// report over the logs given up with Esc.

#include "app/report_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_table.h"
#include "app/progress_box.h"
#include "app/stock_app.h"
#include "logs/log_writer.h"
#include "logs/print_log.h"
#include "stock/stock_file.h"
#include "support/faulty_os.h"
#include "support/kept_print_job.h"
#include "support/screen_compare.h"
#include "support/test_register.h"
#include "sys/progress.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/standard_palettes.h"

namespace qb {
namespace {

using test::MakeRecord;
using namespace tui;

// One movement line of a log, with its line end.
std::string Line(std::string_view date, Direction direction, std::int16_t quantity,
                 std::int16_t balance, std::string_view remark = "") {
  // The log entry takes quantity, remark, date and balance, an order other than this helper's.
  // Quantity and balance have the same type, so swapping them would still compile. The balance is
  // not worked out here: the caller gives the running one, such as 20 and then 15 after an Out of
  // 5.
  return FormatLogLine({quantity, std::string(remark), std::string(date), balance}, direction) +
         "\r\n";
}

// Three items on Christmas Day 2026: pencils moved this month and before, with a line written by
// hand in their log; envelopes with a balance but no movement this month; ink created this month.
class ReportCommandsTest : public test::RegisterTest {
 protected:
  // faulty_ is built on the system in use before the test, and scoped_ is built on faulty_, so the
  // members must stay declared in that order. The fixed date decides the periods offered and the
  // date printed on the pages; with the real one the expected texts would change from day to day.
  ReportCommandsTest() : faulty_(os()), scoped_(faulty_) { faulty_.setDate({25, 12, 2026}); }
  void SetUp() override {
    RegisterTest::SetUp();
    test::WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
    // The quantities 17, 4 and 0 equal the last balance in each item's log below, so the stock
    // list, which adds them up to 21, and the closing column of the movements agree. Keep both in
    // step when changing a log.
    MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pencils HB", 17, "03/11/2026"),
                  MakeRecord("AAAAAAA2.LOG", "Envelopes, brown, C4, box of 250", 4, "05/03/2024"),
                  MakeRecord("AAAAAAA3.LOG", "Ink", 0, "20/12/2026")});
    StockFile.close();
    // The balances run 20, 15, 25, 17. December therefore opens at 15, takes 10 in and 8 out, and
    // closes at 17; November's Out of 5 counts only for the consumption. The line by hand stands
    // between movements, so the ones after it must still be read.
    test::WriteBytes(path("AAAAAAA1.LOG"),
                     LogHeader("Pencils HB") + Line("03/11/2026", Direction::In, 20, 20) +
                         Line("10/11/2026", Direction::Out, 5, 15, "Office 4") +
                         "checked by J.\r\n" + Line("01/12/2026", Direction::In, 10, 25) +
                         Line("24/12/2026", Direction::Out, 8, 17, "Office 2"));
    // The last movement is in December, but of 2025: a report that looked at the month without the
    // year would count its 2. It also lies just before the twelve months from 01/01/2026, so the
    // consumption shows 0 throughout.
    test::WriteBytes(path("AAAAAAA2.LOG"), LogHeader("Envelopes, brown, C4, box of 250") +
                                               Line("05/03/2024", Direction::In, 6, 6) +
                                               Line("15/12/2025", Direction::Out, 2, 4));
    // Ink goes from nothing to 3 and back to 0 within the month, so its opening and closing are
    // both 0 while In and Out are 3 each.
    test::WriteBytes(path("AAAAAAA3.LOG"), LogHeader("Ink") +
                                               Line("20/12/2026", Direction::In, 3, 3) +
                                               Line("22/12/2026", Direction::Out, 3, 0));
    // Ink has no line here at all, and the envelopes have a place but no minimum, so the stock
    // list meets both a missing line and empty fields. The places also give an order other than
    // that of the descriptions: Cupboard, Shelf 2, then Ink, which has none.
    folder_.write("QUELBX.ITM",
                  "log name\tminimum\torder up to\twhere kept\r\n"
                  "AAAAAAA1.LOG\t5\t20\tShelf 2\r\nAAAAAAA2.LOG\t\t\tCupboard\r\n");
  }
  // Runs the program on `events` and keeps the screen as it is then.
  std::string run(const std::vector<Event>& events) {
    // Driver and app are new for each call, so nothing the program remembers for a session passes
    // from one call to the next. The fixture's files and `printer` do stay.
    HeadlessDriver d(80, 25);
    StockApp app(d, ProgramDir);
    for (const Event& e : events) d.push(e);
    // Runs once the events before it are used up and before Alt+X is given, so it sees the dialog,
    // window or box those events led to.
    d.then([&] { screen = d.screen().toText(); });
    d.push(keyDown(kbAltX));
    app.run();
    return screen;
  }
  FaultyOs faulty_;
  ScopedOs scoped_;
  // Holds the screen of the latest run(), for tests that drop its return value and look at it
  // afterwards.
  std::string screen;
  // Collects what the print commands send, but only while a test has it set as the spooler.
  test::KeptPrintJob printer;
};

// The screens the reports show, all through the flows of the menu: the stock list's order asked,
// and the list in each order; the period of the movements and of the consumption asked, with
// this month and the last twelve months given to begin with, and each report's window.
TEST_F(ReportCommandsTest, EachReportAsksWhatItNeedsAndShowsItsWindow) {
  // `events` opens the menu's command and answers its dialog; `screen` is the whole screen
  // expected after them.
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::string_view screen;
  };
  // A case with the command alone stops at the dialog; Enter takes what the dialog offers, and
  // Alt+W the other order. The movements' totals are 4 + 0 + 15 = 19 opening, 13 in, 11 out, and
  // 19 + 13 - 11 = 21 closing. The consumption's averages divide by twelve months: 3 / 12 shows as
  // 0.3 and 13 / 12 as 1.1. The total's average is 16 / 12, shown as 1.3, and not the sum of the
  // rounded averages above it, which would be 1.4.
  const Case cases[] = {
      {"the stock list's order", {command(cmStockList)}, R"(
 Stationery  Record  Reports
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░╔═[■]═══════════════════ Stock List ═══════════════════════╗░░░░░░░░░░
░░░░░░░░░░║                                                          ║░░░░░░░░░░
░░░░░░░░░░║        In which order shall the items be listed?         ║░░░░░░░░░░
░░░░░░░░░░║                                                          ║░░░░░░░░░░
░░░░░░░░░░║                                                          ║░░░░░░░░░░
░░░░░░░░░░║  ►By description◄▄  By where kept  ▄      Cancel     ▄   ║░░░░░░░░░░
░░░░░░░░░░║   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀   ║░░░░░░░░░░
░░░░░░░░░░║                                                          ║░░░░░░░░░░
░░░░░░░░░░╚══════════════════════════════════════════════════════════╝░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)"},
      {"the stock list by description, as the picker sorts",
       {command(cmStockList), keyDown(kbEnter)},
       R"(
 Stationery  Record  Reports
╔═[■]═════════════════════════════ Stock list ═════════════════════════════[↕]═╗
║Description                    On hand Minimum Where kept           Added     ▲
║------------------------------------------------------------------------------■
║Envelopes, brown, C4, box of 250                                              ▒
║                                     4         Cupboard             05/03/2024▒
║Ink                                  0                              20/12/2026▒
║Pencils HB                          17       5 Shelf 2              03/11/2026▒
║                                                                              ▒
║------------------------------------------------------------------------------▒
║Total of 3 items                    21                                        ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▼
╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)"},
      {"the stock list by where kept, the items kept nowhere last",
       {command(cmStockList), keyDown(altKey('W'))},
       R"(
 Stationery  Record  Reports
╔═[■]═════════════════════════════ Stock list ═════════════════════════════[↕]═╗
║Description                    On hand Minimum Where kept           Added     ▲
║------------------------------------------------------------------------------■
║Envelopes, brown, C4, box of 250                                              ▒
║                                     4         Cupboard             05/03/2024▒
║Pencils HB                          17       5 Shelf 2              03/11/2026▒
║Ink                                  0                              20/12/2026▒
║                                                                              ▒
║------------------------------------------------------------------------------▒
║Total of 3 items                    21                                        ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▼
╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)"},
      {"the movements' period", {command(cmMovements)}, R"(
 Stationery  Record  Reports
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]═══════════════════════════ Movements ═══════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  From           01/12/2026                                              ║░░░
░░║                                                                         ║░░░
░░║  To             31/12/2026                                              ║░░░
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
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)"},
      // Envelopes: a balance and no movement; ink: created in the period; the pencils' line
      // written by hand is skipped and said so.
      {"the movements of this month",
       {command(cmMovements), keyDown(kbEnter)},
       R"(
 Stationery  Record  Reports
╔═[■]═════════════════ Movements 01/12/2026 to 31/12/2026 ═════════════════[↕]═╗
║Description                     Opening         In        Out  Closing  Moves ▲
║----------------------------------------------------------------------------- ■
║Envelopes, brown, C4, box of 250                                              ▒
║                                      4          0          0        4      0 ▒
║Ink                                   0          3          3        0      2 ▒
║Pencils HB                           15         10          8       17      2 ▒
║                                                                              ▒
║----------------------------------------------------------------------------- ▒
║Total of 3 items                     19         13         11       21      4 ▒
║1 line of 1 log was skipped: it is not a movement line.                       ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▼
╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)"},
      {"the consumption's period", {command(cmConsumption)}, R"(
 Stationery  Record  Reports
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]══════════════════════════ Consumption ══════════════════════════════╗░░░
░░║                                                                         ║░░░
░░║  From           01/01/2026                                              ║░░░
░░║                                                                         ║░░░
░░║  To             31/12/2026                                              ║░░░
░░║                                                                         ║░░░
░░║                Last 12 months ▄    This year   ▄  Previous year ▄       ║░░░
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
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)"},
      {"the consumption of the last twelve months",
       {command(cmConsumption), keyDown(kbEnter)},
       R"(
 Stationery  Record  Reports
╔═[■]═══════════ Consumption by month 01/01/2026 to 31/12/2026 ════════════[↕]═╗
║Description                                                                   ▲
║   2026                                                                       ■
║    Jan  Feb  Mar  Apr  May  Jun  Jul  Aug  Sep  Oct  Nov  Dec   Total Average▒
║------------------------------------------------------------------------------▒
║Envelopes, brown, C4, box of 250                                              ▒
║      0    0    0    0    0    0    0    0    0    0    0    0       0     0.0▒
║Ink                                                                           ▒
║      0    0    0    0    0    0    0    0    0    0    0    3       3     0.3▒
║Pencils HB                                                                    ▒
║      0    0    0    0    0    0    0    0    0    0    5    8      13     1.1▒
║                                                                              ▒
║------------------------------------------------------------------------------▒
║Total of 3 items                                                              ▒
║      0    0    0    0    0    0    0    0    0    0    5   11      16     1.3▒
║1 line of 1 log was skipped: it is not a movement line.                       ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▼
╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessDriver d(80, 25);
    // A new app for each case, so a period accepted in one case is not offered in the next, and
    // the dialogs show the dates they begin with.
    StockApp app(d, ProgramDir);
    for (const Event& e : c.events) d.push(e);
    // Set in the callback and checked after the run; otherwise a case whose script stopped early
    // would pass without any comparison.
    bool seen = false;
    d.then([&] {
      seen = true;
      expectScreen(d, c.screen);
    });
    d.push(keyDown(kbAltX));
    app.run();
    EXPECT_TRUE(seen);
  }
}

// A page as the printer gets it: `lines`, empty lines up to line 65, and the page's number on
// line 66, each line with CR LF.
std::string Page(const std::vector<std::string>& lines, std::string_view number) {
  std::string page;
  for (const std::string& line : lines) page += line + "\r\n";
  for (std::size_t n = lines.size(); n < 65; ++n) page += "\r\n";
  return page + std::string(number) + "\r\n";
}

// Compares the whole output byte for byte, so a change in spacing, line ends or padding shows here
// even where the other print tests, which look at parts of the text, would still pass.
TEST_F(ReportCommandsTest, ThePrintedReportIsItsPagesThenAFormFeed) {
  setSpooler(&printer);
  // Enter accepts December as offered. The returned text is dropped, as run() also keeps it in
  // `screen`, which the last check reads.
  run({command(cmPrintMovements), keyDown(kbEnter)});
  setSpooler(nullptr);
  // The heading is 80 columns wide: 9 for the title, 53 spaces and 18 for the date printed. The
  // page number is centred in the same width, with (80 - 11) / 2 rounded down to 34 spaces before
  // it. The table's rules are only 77 long, as wide as its column heads.
  EXPECT_EQ(
      printer.printed,
      Page({"Movements" + std::string(53, ' ') + "Printed 25/12/2026", "01/12/2026 to 31/12/2026",
            "", "Description                     Opening         In        Out  Closing  Moves",
            std::string(77, '-'), "Envelopes, brown, C4, box of 250",
            "                                      4          0          0        4      0",
            "Ink                                   0          3          3        0      2",
            "Pencils HB                           15         10          8       17      2", "",
            std::string(77, '-'),
            "Total of 3 items                     19         13         11       21      4",
            "1 line of 1 log was skipped: it is not a movement line."},
           std::string(34, ' ') + "Page 1 of 1") +
          "\f");
  // No window: the report went to the printer.
  EXPECT_EQ(screen.find("\xE2\x95\x94"), std::string::npos) << screen;
}

TEST_F(ReportCommandsTest, EachPrintCommandPrintsItsReport) {
  // `keys` answers the dialog the command opens. The lines expected are the start of the first
  // line, since the printing date follows on it, and the whole of the second.
  struct Case {
    Command command;
    std::vector<Event> keys;
    std::string firstLine;
    std::string secondLine;  // the period
  };
  // Alt+W both picks the order and closes its dialog, while Alt+L only fills in last month's dates
  // and needs Enter after it. With today in December, last month is the 1st to the 30th of
  // November. The stock list covers no period, so its second line is expected empty.
  const Case cases[] = {
      {cmPrintStockList, {keyDown(altKey('W'))}, "Stock list", ""},
      {cmPrintMovements,
       {keyDown(altKey('L')), keyDown(kbEnter)},
       "Movements",
       "01/11/2026 to 30/11/2026"},
      {cmPrintConsumption, {keyDown(kbEnter)}, "Consumption by month", "01/01/2026 to 31/12/2026"},
  };
  setSpooler(&printer);
  for (const Case& c : cases) {
    // One printer serves all the cases. It is emptied first so that each check sees its own report
    // and not the pages of an earlier case.
    printer.printed.clear();
    std::vector<Event> events = {command(c.command)};
    // The command has to come before the keys, which are meant for the dialog it opens.
    events.insert(events.end(), c.keys.begin(), c.keys.end());
    run(events);
    const std::string& p = printer.printed;
    // Puts the full printed text into the failure message, as the checks below do not show it
    // themselves.
    SCOPED_TRACE(p);
    EXPECT_EQ(p.substr(0, c.firstLine.size()), c.firstLine);
    // The first line ends with the date, the period line follows, and an empty line closes the
    // heading. For the stock list this comes to three line ends in a row after the date.
    EXPECT_NE(p.find("Printed 25/12/2026\r\n" + c.secondLine + "\r\n\r\n"), std::string::npos);
    // One page of 66 lines.
    EXPECT_EQ(std::count(p.begin(), p.end(), '\n'), 66);
    // The form feed must come right after the line end of the page number, with nothing behind it.
    // It adds no line end of its own, so the count of 66 above is that of the page alone.
    EXPECT_TRUE(p.ends_with("Page 1 of 1\r\n\f"));
  }
  setSpooler(nullptr);
}

// A report's period, once asked for, is offered again to that report and its print command for
// the rest of the session; the other report keeps its own.
TEST_F(ReportCommandsTest, ThePeriodLastAskedForIsOfferedAgain) {
  setSpooler(&printer);
  // This test does not use run(): the period is remembered by one running program, and run() would
  // start a new one for each command.
  HeadlessDriver d(80, 25);
  StockApp app(d, ProgramDir);
  std::string printDialog, consumptionDialog;
  // Alt+L changes the period from December to November, and Enter accepts it and opens the
  // report's window.
  d.push(command(cmMovements)).push(keyDown(altKey('L'))).push(keyDown(kbEnter));
  // Alt+F3 closes that window, so the text kept next shows the print command's dialog without the
  // report around it.
  d.push(keyDown(kbAltF3)).push(command(cmPrintMovements));
  d.then([&] { printDialog = d.screen().toText(); });
  // Enter is given with no date typed, so the pages can carry November only if the dialog offered
  // it and passed it on.
  d.push(keyDown(kbEnter)).push(command(cmConsumption));
  d.then([&] { consumptionDialog = d.screen().toText(); });
  // Esc leaves the consumption's dialog, so no second report joins the movements in `printer`.
  d.push(keyDown(kbEsc)).push(keyDown(kbAltX));
  app.run();
  setSpooler(nullptr);
  // The dates are looked for together with their labels, which also shows that each stands in its
  // own field.
  EXPECT_NE(printDialog.find("From           01/11/2026"), std::string::npos) << printDialog;
  EXPECT_NE(printDialog.find("To             30/11/2026"), std::string::npos) << printDialog;
  EXPECT_NE(printer.printed.find("\r\n01/11/2026 to 30/11/2026\r\n"), std::string::npos)
      << printer.printed;
  // The consumption still offers its own beginning, 01/01/2026, and has not taken over the
  // November accepted for the movements.
  EXPECT_NE(consumptionDialog.find("From           01/01/2026"), std::string::npos)
      << consumptionDialog;
}

// A print job that fails says what it could not print.
TEST_F(ReportCommandsTest, AFailedPrintSaysWhichReport) {
  // Behaves as the kept job up to the end and fails only at finish(), so the error comes after the
  // report has been made and handed over.
  class FailingJob : public test::KeptPrintJob {
   public:
    bool finish(LongWork&) override { return false; }
  } failing;
  setSpooler(&failing);
  const std::string shown = run({command(cmPrintMovements), keyDown(kbEnter)});
  // `failing` is a local object, so the spooler has to let go of it before this test returns.
  setSpooler(nullptr);
  EXPECT_NE(shown.find("Error"), std::string::npos) << shown;
  // The box wraps its text within 35 columns.
  EXPECT_NE(shown.find("Could not print the movements"), std::string::npos) << shown;
  // The message names the period as well as the report. It is looked for apart from the words
  // above because the wrapping may put a line break between them.
  EXPECT_NE(shown.find("01/12/2026 to 31/12/2026"), std::string::npos) << shown;
}

// A date that is no day, or a period that ends before it begins, is refused with its message;
// the dialog stays with the dates typed, and Esc then leaves it without a report.
TEST_F(ReportCommandsTest, ARefusedPeriodSaysWhyAndKeepsTheDatesTyped) {
  // The expected message is kept as the constant from the header, so a change of its wording needs
  // no change here.
  struct Case {
    Command command;
    std::string from, to;  // typed over the dates given; "" leaves one as it is
    std::string_view message;
  };
  // One reason a case: no such day, a day without its leading zero, no such month, and 29 February
  // in 2026, which is not a leap year. Then come periods that run backwards, the first by a single
  // day. An empty field keeps the date offered, so the consumption case with only a To runs from
  // 01/01/2026 back to 01/12/2025. The last case makes 11 x 12 = 132 monthly columns.
  const Case cases[] = {
      {cmMovements, "32/12/2026", "", FromNotADateText},
      {cmMovements, "1/12/2026", "", FromNotADateText},
      {cmMovements, "", "31/13/2026", ToNotADateText},
      {cmMovements, "", "29/02/2026", ToNotADateText},
      {cmMovements, "02/12/2026", "01/12/2026", PeriodBackwardsText},
      {cmConsumption, "", "01/12/2025", PeriodBackwardsText},
      // Eleven years of months, one a column.
      {cmConsumption, "01/01/2016", "31/12/2026", ConsumptionTooLongText},
  };
  for (const Case& c : cases) {
    // Names the case by its dates, as several cases share a command and a message.
    SCOPED_TRACE(c.from + " " + c.to);
    HeadlessDriver d(80, 25);
    StockApp app(d, ProgramDir);
    d.push(command(c.command));
    if (!c.from.empty()) d.type(c.from);
    // Tab is pushed even when From is left alone, since the typing that follows must go to To in
    // every case.
    d.push(keyDown(kbTab));
    if (!c.to.empty()) d.type(c.to);
    d.push(keyDown(kbEnter));
    // Three moments are kept: the message box, the dialog after the box is closed, and the screen
    // after the dialog is left. They are compared only after the run.
    std::string message, after, end;
    d.then([&] { message = d.screen().toText(); });
    // This Enter answers the message box and not the dialog. Were it to reach the dialog, the same
    // dates would be refused again and "Error" would still be on the screen in `after`.
    d.push(keyDown(kbEnter));
    d.then([&] { after = d.screen().toText(); });
    d.push(keyDown(kbEsc));
    d.then([&] { end = d.screen().toText(); });
    d.push(keyDown(kbAltX));
    app.run();
    EXPECT_NE(message.find("Error"), std::string::npos) << message;
    // The message box wraps its text; its first words stand on its first row.
    EXPECT_NE(message.find(c.message.substr(0, 20)), std::string::npos) << message;
    // Without this, finding the dates below would not prove that the box had gone and the dialog
    // was in use again.
    EXPECT_EQ(after.find("Error"), std::string::npos) << after;
    const bool movements = c.command == cmMovements;
    // Where nothing was typed, the date offered must still stand: the first of this month for the
    // movements, the first of the twelve months for the consumption. Both periods end on
    // 31/12/2026, so To needs no such choice.
    EXPECT_NE(after.find(c.from.empty() ? (movements ? "01/12/2026" : "01/01/2026") : c.from),
              std::string::npos)
        << after;
    EXPECT_NE(after.find(c.to.empty() ? "31/12/2026" : c.to), std::string::npos) << after;
    // The word begins both the dialog's title and the report window's, so its absence shows that
    // the dialog has closed and that no report was opened after it.
    EXPECT_EQ(end.find(movements ? "Movements" : "Consumption"), std::string::npos) << end;
  }
}

// Ten years of months are taken.
TEST_F(ReportCommandsTest, TheConsumptionTakesTenYears) {
  // run() takes events and not text, so the date is given as single characters. They replace only
  // From; To keeps 31/12/2026, which makes 2017 to 2026 ten full years, or 120 months. One year
  // more is refused in the test above.
  const std::string shown =
      run({command(cmConsumption), charDown('0'), charDown('1'), charDown('/'), charDown('0'),
           charDown('1'), charDown('/'), charDown('2'), charDown('0'), charDown('1'), charDown('7'),
           keyDown(kbEnter)});
  // The period in the window's title shows that the report was really made, and with the date
  // typed.
  EXPECT_NE(shown.find("Consumption by month 01/01/2017 to 31/12/2026"), std::string::npos)
      << shown;
}

// With the progress shown from the first step, an Esc typed while the logs are read gives the
// report up: no window opens, nothing is printed and nothing is reported.
TEST_F(ReportCommandsTest, EscGivesUpAReportOverTheLogs) {
  setSpooler(&printer);
  // Each report over the logs is given up both on its way to a window and on its way to the
  // printer.
  for (const Command c : {cmMovements, cmPrintMovements, cmConsumption, cmPrintConsumption}) {
    SCOPED_TRACE(c);
    HeadlessDriver d(80, 25);
    StockApp app(d, ProgramDir);
    // With no delay the box does not wait for a slow report; these three short logs might
    // otherwise be read before it came up. It is built on the app and so has to come after it.
    ProgressBox box(app, /*delayMs=*/0, /*intervalMs=*/0);
    setProgress(&box);
    // Enter accepts the period and starts the reading. Esc is already waiting in the script by
    // then, so it is there to be found while the logs are read.
    d.push(command(c)).push(keyDown(kbEnter)).push(keyDown(kbEsc));
    std::string shown;
    d.then([&] { shown = d.screen().toText(); });
    d.push(keyDown(kbAltX));
    app.run();
    // The box lives only for this turn of the loop, so the progress must stop pointing to it
    // before the turn ends.
    setProgress(nullptr);
    // The bytes are ╔ in UTF-8, the corner that windows and dialogs alike begin with in the
    // screens above. One search therefore rules out the report, the progress box and an error
    // message.
    EXPECT_EQ(shown.find("\xE2\x95\x94"), std::string::npos) << "no window, no box:\n" << shown;
    // Shows that the script was used up to its end, so the Esc was taken and the run did not stop
    // with events left over.
    EXPECT_TRUE(d.scriptDone());
  }
  setSpooler(nullptr);
  // `printer` is not emptied between the commands, so this one check covers all four of them.
  EXPECT_EQ(printer.printed, "");
}

}  // namespace
}  // namespace qb
