// The Record menu's flows on the screen: In and Out show the picked item's quantity on hand and
// the balance their own rule gives, as the register holds it when the dialog opens.

#include "app/record_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/stock_app.h"
#include "stock/stock_file.h"
#include "support/screen_compare.h"
#include "support/test_register.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/standard_palettes.h"

namespace qb {
namespace {

using test::MakeRecord;
using test::WriteBytes;
using namespace tui;

class RecordCommandsTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    MakeRegister({MakeRecord("AAAAAAAA.LOG", "Pen", 5)});
    StockFile.close();
    WriteBytes(path("AAAAAAAA.LOG"), "");
    WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
  }
};

TEST_F(RecordCommandsTest, InAndOutShowTheQuantityOnHandAndTheBalanceAfter) {
  struct Case {
    KeyCode command;
    std::string title, typed, balance;
  };
  const Case cases[] = {
      {kbF2, "═ In ═", "3", "On hand 5, balance after 8"},
      {kbF3, "═ Out ═", "7", "On hand 5, balance after -2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    HeadlessDriver d(80, 25);
    d.push({keyDown(c.command), keyDown(kbEnter)});
    d.type(c.typed);
    bool seen = false;
    d.then([&] {
      seen = d.screen().toText().find(c.title) != std::string::npos;
      expectScreen(d, Rect{2, 9, 77, 12},
                   R"(
║                                                                         ║
║  Quantity       )" + c.typed +
                       std::string(56 - c.typed.size(), ' ') + "║\n║                " + c.balance +
                       std::string(57 - c.balance.size(), ' ') + "║\n");
    });
    d.push({keyDown(kbEsc), keyDown(kbAltX)});
    StockApp app(d, ProgramDir);
    app.run();
    EXPECT_TRUE(seen);
  }
}

}  // namespace
}  // namespace qb
