// The reorder list from the menu: the window as the user sees it, the list printed through the
// spooler as Print Log prints, and the box that says there is nothing to reorder.

#include "app/reorder_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_table.h"
#include "app/stock_app.h"
#include "logs/print_log.h"
#include "stock/stock_file.h"
#include "support/kept_print_job.h"
#include "support/screen_compare.h"
#include "support/test_register.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/standard_palettes.h"

namespace qb {
namespace {

using test::MakeRecord;
using namespace tui;

// Each test gets the same four items, writes its own levels with writeLevels() and then runs the
// whole program on a scripted driver. The quantities stay as they are here, so the levels alone
// decide which items are low.
class ReorderCommandsTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    test::WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
    MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pencils HB", 3),
                  MakeRecord("AAAAAAA2.LOG", "Paper", 50),
                  MakeRecord("AAAAAAA3.LOG", "Envelopes, brown, C4, box of 250", -2),
                  MakeRecord("AAAAAAA4.LOG", "Ink", 1)});
    // The register is closed again, so the program starts without the fixture holding it open.
    StockFile.close();
  }
  // Puts the column heads before `lines`. Each line brings its four tab-separated fields and its
  // own CR LF; an empty field is a level or place not given.
  void writeLevels(std::string_view lines) const {
    folder_.write("QUELBX.ITM",
                  "log name\tminimum\torder up to\twhere kept\r\n" + std::string(lines));
  }
  // Runs the program, gives it `c`, and keeps the screen as it is then.
  std::string run(Command c) {
    HeadlessDriver d(80, 25);
    StockApp app(d, ProgramDir);
    d.push(command(c));
    // The text is taken inside the script, after the command and before Alt+X, so it shows the
    // program still at work and not what is left after run() returns.
    d.then([&] { screen = d.screen().toText(); });
    d.push(keyDown(kbAltX));
    app.run();
    return screen;
  }
  std::string screen;
  test::KeptPrintJob printer;
};

// Paper, 50 against a minimum of 10, is left out, and so is Ink, which has no minimum, though its
// 1 is below its order-up-to level of 5. The envelopes come first although the register has them
// third.
TEST_F(ReorderCommandsTest, TheWindowListsTheLowItemsAsThePickerSortsThem) {
  // Pencils: 3 is below 5, and 20 - 3 gives 17 to order. Envelopes: -2 equals the minimum of -2,
  // which is enough to be listed; with no order-up-to level, To order stays empty.
  writeLevels(
      "AAAAAAA1.LOG\t5\t20\tShelf 2\r\nAAAAAAA2.LOG\t10\t40\t\r\n"
      "AAAAAAA3.LOG\t-2\t\tStore room, top left\r\nAAAAAAA4.LOG\t\t5\t\r\n");
  HeadlessDriver d(80, 25);
  StockApp app(d, ProgramDir);
  ASSERT_TRUE(app.started());
  d.push(command(cmReorderList));
  bool seen = false;
  d.then([&] {
    // The comparison sits in a callback, so without this flag a script that never got here would
    // pass with nothing compared.
    seen = true;
    expectScreen(d, R"(
 Stationery  Record  Reports
╔═[■]════════════════════════════ Reorder List ════════════════════════════[↕]═╗
║Description          On hand Minimum Order up to To order Where kept          ▲
║──────────────────────────────────────────────────────────────────────────────■
║Envelopes, brown, C4, box of 250                                              ▒
║                          -2      -2                      Store room, top left▒
║Pencils HB                 3       5          20       17 Shelf 2             ▒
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
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▒
║                                                                              ▼
╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)");
  });
  d.push(keyDown(kbAltX));
  app.run();
  EXPECT_TRUE(seen);
}

TEST_F(ReorderCommandsTest, ThePrintedListIsTheWindowsLines) {
  // Paper and Ink have no line here and are not listed. The envelopes have no place, so their
  // printed line ends right after the minimum, without trailing spaces.
  writeLevels("AAAAAAA1.LOG\t5\t20\tShelf 2\r\nAAAAAAA3.LOG\t-2\t\t\r\n");
  setSpooler(&printer);
  run(cmPrintReorderList);
  // The spooler was given the address of a fixture member, so it is taken off before the fixture
  // goes.
  setSpooler(nullptr);
  // The rule is 78 bytes of C4, which is ─ in code page 437. The list has no page heading and ends
  // with a form feed.
  EXPECT_EQ(printer.printed,
            "Description          On hand Minimum Order up to To order Where kept\r\n" +
                std::string(78, '\xC4') +
                "\r\n"
                "Envelopes, brown, C4, box of 250\r\n"
                "                          -2      -2\r\n"
                "Pencils HB                 3       5          20       17 Shelf 2\r\n"
                "\f");
}

TEST_F(ReorderCommandsTest, NothingLowSaysSoAndPrintsNothing) {
  // Paper is above its minimum and Ink has none; nothing is low.
  writeLevels("AAAAAAA2.LOG\t10\t40\t\r\nAAAAAAA4.LOG\t\t5\t\r\n");
  setSpooler(&printer);
  // Both commands must answer with the same box, each in a fresh run of the program.
  for (const Command c : {cmReorderList, cmPrintReorderList}) {
    const std::string shown = run(c);
    EXPECT_NE(shown.find("Information"), std::string::npos) << shown;
    EXPECT_NE(shown.find("No item is at or below its"), std::string::npos) << shown;
  }
  setSpooler(nullptr);
  // Checked after both runs, so it covers the window command as well as the print command.
  EXPECT_EQ(printer.printed, "");
}

}  // namespace
}  // namespace qb
