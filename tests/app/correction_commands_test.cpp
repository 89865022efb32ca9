// The correction of a booking on the screen: the list of the item's lines newest first, drawn
// whole; the correcting line appended byte for byte after the corrected one, the quantity on hand
// back; a line corrected already and the item's first line refused, the log left as it was.

#include "app/correction_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_dialogs.h"
#include "app/command_table.h"
#include "app/stock_app.h"
#include "logs/log_writer.h"
#include "logs/text_helpers.h"
#include "stock/stock_file.h"
#include "support/record_builder.h"
#include "support/recording_reporter.h"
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

// Builds the bytes the tests expect for one booking in the log. `quantity` is given positive for
// both directions; `d` alone says whether it is In or Out, and `balance` is the quantity on hand
// after the booking.
std::string Line(const std::string& date, const std::string& remark, Direction d,
                 std::int16_t quantity, std::int16_t balance) {
  // The braces follow the field order of the log entry, quantity first, which differs from this
  // function's parameters. FormatLogLine gives no line end, so it is added here.
  return FormatLogLine({quantity, remark, date, balance}, d) + "\r\n";
}

// Each test starts from one item whose record and log agree: 10 in, then 50 out, leaves -40.
// Change a quantity in the log and the record's -40 and the balances expected below must change
// with it.
class CorrectionCommandsTest : public test::RegisterTest {
 protected:
  // The base class sets up first, since the register and the paths used here come from it.
  // StockFile is left closed, so a test that calls CorrectBooking without the app must open it
  // first.
  void SetUp() override {
    RegisterTest::SetUp();
    MakeRegister({MakeRecord("AAAAAAAA.LOG", "Pen", -40)});
    StockFile.close();
    WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
    WriteBytes(path("AAAAAAAA.LOG"), log);
  }

  // Runs the command with `keys` after it, then leaves; `check` runs once they are typed.
  void Run(const std::vector<Event>& keys, const std::function<void(HeadlessDriver&)>& check) {
    // The whole session is queued before the app starts. `check` is queued between the typed keys
    // and the leaving keys, so it sees the screen as the last key left it; the two Escs then back
    // out of what is still open, and Alt+X ends run().
    HeadlessDriver d(80, 25);
    d.push(command(cmCorrectBooking));
    for (const Event& e : keys) d.push(e);
    d.then([&] { check(d); });
    d.push({keyDown(kbEsc), keyDown(kbEsc), keyDown(kbAltX)});
    StockApp app(d, ProgramDir);
    app.run();
  }
  // Reads the quantity from the stock file's bytes, not from WorkRecord, so it shows what was
  // really written.
  std::int16_t OnHand() const { return RecordAt(datBytes(), 1).Quantity; }

  // Members are initialised in the order of declaration, so `created` and `out50` must stay above
  // `log`, which joins them. The "counted by hand" text is no booking: the list leaves it out, but
  // the file must keep it.
  const std::string created = Line("01/12/2026", "", Direction::In, 10, 10);
  const std::string out50 = Line("25/12/2026", "to the print room", Direction::Out, 50, -40);
  const std::string log = LogHeader("Pen") + created + "counted by hand\r\n" + out50;
};

TEST_F(CorrectionCommandsTest, TheListShowsTheLinesNewestFirst) {
  // Enter picks the item, and the list then opens with nothing chosen yet.
  Run({keyDown(kbEnter)}, [](HeadlessDriver& d) {
    expectScreen(d, R"(
 Stationery  Record  Reports
░░╔═[■]═══════════════════════ Correct a Booking ═══════════════════════════╗░░░
░░║                                                                         ║░░░
░░║   Date       Remark                    In    Out Balance                ║░░░
░░║   25/12/2026 to the print room                50     -40            ▲   ║░░░
░░║   01/12/2026                           10             10  first line■   ║░░░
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
░░║  Stationery    Pen                                                      ║░░░
░░║                                                                         ║░░░
░░║  Choose the line to correct; <Enter> to select; <Esc> to cancel         ║░░░
░░║                                                                         ║░░░
░░║                                                    OK    ▄  Cancel  ▄   ║░░░
░░║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║░░░
░░╚═════════════════════════════════════════════════════════════════════════╝░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)");
  });
}

TEST_F(CorrectionCommandsTest, BooksTheOppositeNamingTheLineAndRefusesItTheSecondTime) {
  // The keys pick the item, choose the newest line and answer Yes. Nothing is checked on the
  // screen, as the result is read from the files after the app has ended.
  Run({keyDown(kbEnter), keyDown(kbEnter), charDown('y')}, [](HeadlessDriver&) {});
  // The correcting line carries today's date, not the corrected line's, with the same quantity in
  // the opposite direction: -40 + 50 = 10.
  const std::string correcting =
      Line(TodayText(), "Correction of 25/12/2026 Out 50", Direction::In, 50, 10);
  EXPECT_EQ(ReadBytes(path("AAAAAAAA.LOG")), log + correcting);
  EXPECT_EQ(OnHand(), 10);

  // Now the corrected line is the second from the top, and marked.
  bool refused = false;
  Run({keyDown(kbEnter), keyDown(kbDown)}, [](HeadlessDriver& d) {
    // Compares only the three list rows, 4 to 6, as the rectangle's right and bottom edges are
    // exclusive. The list cuts the remark to 21 characters, while the log holds it in full.
    expectScreen(d, Rect{2, 4, 77, 7}, R"(
║   )" + TodayText() + R"( Correction of 25/12/2     50             10            ▲   ║
║   25/12/2026 to the print room                50     -40  corrected ▒   ║
║   01/12/2026                           10             10  first line▒   ║
)");
  });
  // The message is gone once Run returns, so the result is taken inside the callback.
  Run({keyDown(kbEnter), keyDown(kbDown), keyDown(kbEnter)}, [&refused](HeadlessDriver& d) {
    refused = d.screen().toText().find(AlreadyCorrectedText) != std::string::npos;
  });
  EXPECT_TRUE(refused);
  EXPECT_EQ(ReadBytes(path("AAAAAAAA.LOG")), log + correcting);
  EXPECT_EQ(OnHand(), 10);
}

TEST_F(CorrectionCommandsTest, TheFirstLineIsRefusedAndNothingIsBookedWithoutAYes) {
  // `shown` must be on the screen after `keys` and before Run's own Escs; `name` tells which case
  // failed.
  struct Case {
    const char* name;
    std::vector<Event> keys;
    const char* shown;
  };
  // End goes to the bottom of the list, which is the item's first line because the newest is on
  // top. Messages are wrapped in their box, so only one row of the text is looked for.
  const Case cases[] = {
      {"first line",
       {keyDown(kbEnter), keyDown(kbEnd), keyDown(kbEnter)},
       "║  The item's first line cannot be     ║"},
      // The question, then Esc for an answer.
      {"not confirmed",
       {keyDown(kbEnter), keyDown(kbEnter)},
       "║  Correct 25/12/2026 Out 50 by        ║"},
      {"list cancelled",
       {keyDown(kbEnter), keyDown(kbEsc)},
       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"},
  };
  for (const Case& c : cases) {
    std::string screen;
    Run(c.keys, [&screen](HeadlessDriver& d) { screen = d.screen().toText(); });
    const bool shown = screen.find(c.shown) != std::string::npos;
    EXPECT_TRUE(shown) << c.name;
    EXPECT_EQ(ReadBytes(path("AAAAAAAA.LOG")), log) << c.name;
    EXPECT_EQ(OnHand(), -40) << c.name;
  }
}

// A desk's storekeeper: picks item 1, chooses the newest line, and answers the question with
// Yes after `meanwhile` (another desk's work while the question is open).
class Desk final : public CommandDialogs {
 public:
  explicit Desk(std::function<void()> meanwhile = {}) : meanwhile_(std::move(meanwhile)) {}
  // Reading the record fills WorkRecord, from which the log name is taken. A failed read gives an
  // empty pick.
  PickedItem pickItem() override {
    if (!ReadRecord(1)) return {};
    return {1, WorkRecord.LogName.get()};
  }
  std::optional<ItemInput> enterItem(std::uint16_t, const ItemInput&) override { return {}; }
  std::optional<MovementInput> enterMovement(std::string_view, std::string_view,
                                             const MovementInput&, const OnHandShown&) override {
    return {};
  }
  std::optional<ItemLevels> enterLevels(std::string_view, std::int16_t,
                                        const ItemLevels&) override {
    return {};
  }
  std::optional<MovementInput> enterCount(const CountShown&) override { return {}; }
  // Index 0 is the newest line, here the 50 out.
  std::optional<std::size_t> chooseLine(std::string_view, std::string_view, std::string_view,
                                        const std::vector<std::string>&) override {
    return 0;
  }
  // `meanwhile_` runs after the line was chosen and before the answer is returned. It may be
  // empty, and calling an empty std::function throws, hence the test.
  bool confirm(const std::string&) override {
    if (meanwhile_) meanwhile_();
    return true;
  }

 private:
  std::function<void()> meanwhile_;
};

TEST_F(CorrectionCommandsTest, TwoDesksCorrectingTheSameLineBookOneCorrection) {
  RecordingReporter messages;
  bool otherBooked = false;
  // The other desk corrects the line while this desk's question is open: this desk listed the
  // line as not corrected, and finds it corrected once it holds the lock.
  Desk other;
  // The second correction runs to its end inside the first one's confirm(), on the same thread, so
  // the order is fixed and needs no timing.
  Desk here([&] { otherBooked = CorrectBooking(other); });
  ASSERT_TRUE(StockFile.openOrCreate(datPath_));
  const bool booked = CorrectBooking(here);
  StockFile.close();

  EXPECT_TRUE(otherBooked);
  EXPECT_FALSE(booked);
  // A single message means that only the outer desk was refused; the inner one booked without any
  // report.
  EXPECT_EQ(messages.messages, std::vector<std::string>{AlreadyCorrectedText});
  const std::string correcting =
      Line(TodayText(), "Correction of 25/12/2026 Out 50", Direction::In, 50, 10);
  // Had both desks booked, the log would hold a second correcting line and the quantity would be
  // -40 + 50 + 50 = 60.
  EXPECT_EQ(ReadBytes(path("AAAAAAAA.LOG")), log + correcting);
  EXPECT_EQ(OnHand(), 10);
}

}  // namespace
}  // namespace qb
