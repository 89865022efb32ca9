// The application shell headless: its bars, the fatal start-ups, and the guards of the flows
// (movements beyond the 16-bit range, failed writes, a full register, an item changed at another
// desk).

#include "app/stock_app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "app/command_table.h"
#include "booking/booking_service.h"
#include "stock/stock_file.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/screen_compare.h"
#include "support/test_register.h"
#include "sys/os.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/standard_palettes.h"

namespace qb {
namespace {

using test::MakeRecord;
using test::ReadBytes;
using test::RecordAt;
using test::WriteBytes;
using namespace tui;

// Runs the shell from a script: a test lays out a folder with a register, a palette file and logs,
// queues keys, commands and callbacks on a headless driver, then builds a StockApp on it and calls
// run(). The callbacks take their turn between the events, so they can look at the screen while a
// box is still open and keep the answer in a flag that is checked after run() returns. Where a
// flow must change nothing, the register and the logs are compared with their bytes from before.
class StockAppTest : public test::RegisterTest {
 protected:
  // Text of the screen presented last.
  std::string screenText() const { return driver.screen().toText(); }
  // Looks for one unbroken piece of text, so a phrase that a box wraps onto a second row would not
  // be found whole.
  bool shows(const std::string& s) const { return screenText().find(s) != std::string::npos; }
  HeadlessDriver driver{80, 25};
};

TEST_F(StockAppTest, BarsShowTheirItemsWithHighlightedKeys) {
  MakeRegister({});
  // Lets go of the handle MakeRegister leaves open, so that the app starts from the folder as a
  // fresh desk would.
  StockFile.close();
  WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
  StockApp app(driver, ProgramDir);
  app.drawScreen();
  // Row ranges leave out their end: 0 to 1 is the top row alone, and 24 to 25 the last of the 25.
  expectScreen(driver, Rows{0, 1}, " Stationery  Record  Reports");
  expectScreen(driver, Rows{24, 25}, " Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix");
  // Hot letters and key names stand out from the text around them.
  const std::string_view colours = standardPalette(PaletteKind::Color);
  // One letter stands for one cell: n for the palette's byte 1, h for its byte 3. In the menu bar
  // the S of Stationery is column 1 and the R of Record column 13, so those two cells are h.
  const AttrLegend legend = {{'n', Attr(colours[1])}, {'h', Attr(colours[3])}};
  expectAttrs(driver, Rect{0, 0, 20, 1}, "nhnnnnnnnnnnnhnnnnnn", legend);
  expectAttrs(driver, Rect{0, 24, 58, 25},
              "nhhhhhhnnnnnnnnhhhhhnnnnnnnhhhnnnnnnnhhhnnnnnnnnnnnnnnnnnn", legend);
}

TEST_F(StockAppTest, AFolderWithoutARegisterIsFatalAndTheLoopNeverStarts) {
  bool sawMessage = false;
  driver.then([&] { sawMessage = shows("Serious error! Could not access"); });
  // Enter closes the message; F9 stays behind as a marker that only a running event loop would
  // take from the script.
  driver.push(keyDown(kbEnter)).push(keyDown(kbF9));
  StockApp app(driver, dir_ + "/missing/folder/");
  EXPECT_FALSE(app.started());
  app.run();
  EXPECT_TRUE(sawMessage);
  EXPECT_FALSE(driver.scriptDone());  // F9 was never read
}

TEST_F(StockAppTest, F9OnAnEmptyRegisterSaysSo) {
  MakeRegister({});
  StockFile.close();
  WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
  bool said = false;
  // The script ends with the message still open, so run() also has to return once the events are
  // used up.
  driver.push(keyDown(kbF9)).then([&] { said = shows("No stationery found"); });
  StockApp app(driver, ProgramDir);
  app.run();
  EXPECT_TRUE(said);
}

TEST_F(StockAppTest, EveryProgramCommandReachesItsFlow) {
  // With no items in the register, the seven commands that need one stop at the same message;
  // about, add and palette show a text of their own.
  struct Case {
    Command command;
    const char* shows;
  } cases[] = {
      {cmAbout, "Version 1.20"},
      {cmAddItem, "Press <Tab> for next field"},
      {cmEditItem, "No stationery found"},
      {cmRemoveItem, "No stationery found"},
      {cmStockIn, "No stationery found"},
      {cmStockOut, "No stationery found"},
      {cmViewItems, "No stationery found"},
      {cmViewLog, "No stationery found"},
      {cmPrintLog, "No stationery found"},
      {cmChoosePalette, "Select Color"},
  };
  MakeRegister({});
  StockFile.close();
  WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
  for (auto& c : cases) {
    // A driver for each case keeps the script and screen of one command out of the next.
    HeadlessDriver d(80, 25);
    bool shown = false;
    d.push(command(c.command)).then([&] {
      shown = d.screen().toText().find(c.shows) != std::string::npos;
    });
    d.push(keyDown(kbEsc));
    StockApp app(d, ProgramDir);
    app.run();
    EXPECT_TRUE(shown) << c.command << " should show " << c.shows;
  }
  // One record is 770 bytes, so a stored item would have doubled the file.
  EXPECT_EQ(datBytes(), std::string(770, '\0'));  // record 0 only: nothing was added
}

TEST_F(StockAppTest, MovementsThatLeaveTheSixteenBitRangeAreRefused) {
  // F2 books in and F3 books out. The sums are 32767 + 1 = 32768, -32768 - 1 = -32769 and 30000 +
  // 9999 = 39999, each outside a signed 16-bit quantity.
  struct Case {
    KeyCode key;
    std::int16_t onHand;
    const char* typed;
  } cases[] = {{kbF2, 32767, "1"}, {kbF3, -32768, "1"}, {kbF2, 30000, "9999"}};
  for (auto& c : cases) {
    MakeRegister({MakeRecord("AAAAAAAA.LOG", "Pen", c.onHand)});
    StockFile.close();
    WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
    WriteBytes(path("AAAAAAAA.LOG"), "log\r\n");
    std::string before = datBytes();
    HeadlessDriver d(80, 25);
    bool refused = false;
    d.push(keyDown(c.key)).push(keyDown(kbEnter)).type(c.typed).push(keyDown(kbEnter));
    d.then([&] {
      std::string t = d.screen().toText();
      refused = t.find("-32768 to 32767") != std::string::npos &&
                t.find("discarded") != std::string::npos;
    });
    {
      // The inner block destroys the app before the files are read back.
      StockApp app(d, ProgramDir);
      app.run();
    }
    EXPECT_TRUE(refused) << c.typed;
    EXPECT_EQ(datBytes(), before) << c.typed;
    EXPECT_EQ(ReadBytes(path("AAAAAAAA.LOG")), "log\r\n") << c.typed;
  }
}

TEST_F(StockAppTest, AMovementWhoseRecordWasNotWrittenIsNotLogged) {
  MakeRegister({MakeRecord("AAAAAAAA.LOG", "Pen", 10)});
  StockFile.close();
  WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
  WriteBytes(path("AAAAAAAA.LOG"), "log\r\n");
  std::string before = datBytes();
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  bool reported = false;
  driver.push(keyDown(kbF2)).push(keyDown(kbEnter)).type("5");
  // The disk becomes full only after the dialog is filled in, so start-up and the reading of the
  // item go through and the fault meets the booking itself.
  driver.then([&] { faulty.failOn(OsCall::Write, 0, ENOSPC); });
  driver.push(keyDown(kbEnter));
  driver.then([&] { reported = shows("Error writing database file"); });
  // The fault is lifted after the message is closed, so it cannot touch the rest of the run.
  driver.push(keyDown(kbEnter)).then([&] { faulty.clearFaults(); });
  StockApp app(driver, ProgramDir);
  app.run();
  EXPECT_TRUE(reported);
  EXPECT_EQ(datBytes(), before);
  EXPECT_EQ(ReadBytes(path("AAAAAAAA.LOG")), "log\r\n");
}

TEST_F(StockAppTest, AddIsRefusedOnceTheRegisterHoldsEveryNumber) {
  MakeRegister({});
  StockFile.close();
  WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
  // Record 0 and 65,535 items, as a sparse file of zeros.
  ASSERT_EQ(truncate(datPath_.c_str(), 65536LL * 770), 0);
  bool refused = false;
  driver.push(command(cmAddItem)).then([&] { refused = shows("The register is full"); });
  StockApp app(driver, ProgramDir);
  app.run();
  EXPECT_TRUE(refused) << screenText();
  EXPECT_EQ(std::filesystem::file_size(datPath_), 65536u * 770);
}

TEST_F(StockAppTest, AFolderWhoseLocksDoNothingIsNotShared) {
  MakeRegister({MakeRecord("AAAAAAAA.LOG", "Pen", 10)});
  StockFile.close();
  const std::string before = datBytes();
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  // Set before the app is built, since start-up is where the refusal is decided: started() is
  // already false before run().
  faulty.setLocksIgnored(true);
  bool said = false;
  driver.then([&] { said = shows("File locks do not work in this"); });
  driver.push(keyDown(kbEnter)).push(keyDown(kbF9));
  StockApp app(driver, ProgramDir);
  EXPECT_FALSE(app.started());
  app.run();
  EXPECT_TRUE(said) << screenText();
  EXPECT_FALSE(shows("Serious error"));
  EXPECT_FALSE(driver.scriptDone());  // F9 was never read
  EXPECT_EQ(datBytes(), before);
}

TEST_F(StockAppTest, AnItemRemovedAtAnotherDeskWhileTheDialogIsOpenIsNotBooked) {
  MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pencil", 10), MakeRecord("AAAAAAA2.LOG", "Pen", 4)});
  StockFile.close();
  WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
  WriteBytes(path("AAAAAAA1.LOG"), "log 1\r\n");
  WriteBytes(path("AAAAAAA2.LOG"), "log 2\r\n");
  std::string afterRemoval;
  bool said = false;
  // In on Pen (item 2, listed second); the other desk removes Pencil meanwhile, so Pen
  // moves to number 1 and number 2 is gone.
  driver.push(keyDown(kbF2)).push(keyDown(kbDown)).push(keyDown(kbEnter)).type("5");
  driver.then([&] {
    // Collects what the other desk's removal may report, apart from the messages of the app under
    // test.
    RecordingReporter quiet;
    ASSERT_TRUE(ReadRecord(1));
    ASSERT_TRUE(RemovePickedItem(1, "AAAAAAA1.LOG"));
    // Taken after the removal, because that change is meant to stay; only the booking must add
    // nothing to it.
    afterRemoval = datBytes();
  });
  driver.push(keyDown(kbEnter));
  driver.then([&] { said = shows("Item was changed at another desk.") && shows("Nothing done."); });
  driver.push(keyDown(kbEnter));
  StockApp app(driver, ProgramDir);
  app.run();
  EXPECT_TRUE(said) << screenText();
  EXPECT_EQ(datBytes(), afterRemoval);
  // Pen keeps its 4 under its new number; a booking that went through would have made it 9.
  EXPECT_EQ(RecordAt(afterRemoval, 1).Quantity, 4);
  EXPECT_EQ(ReadBytes(path("AAAAAAA2.LOG")), "log 2\r\n");
}

}  // namespace
}  // namespace qb
