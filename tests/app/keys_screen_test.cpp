// The keys screen: its lines follow the command table (a new row shows by itself), and the
// window as the user sees it, opened by its key and by its menu item, scrolled, and closed by Esc.

#include "app/keys_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/stock_app.h"
#include "stock/stock_file.h"
#include "support/screen_compare.h"
#include "support/test_register.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/desktop.h"
#include "tui/views/standard_palettes.h"

namespace qb {
namespace {

using test::WriteBytes;
using namespace tui;

// The tables are handed in by the test, so the expected text does not depend on the program's own
// commands. The keyed rows come first, in table order, then one line for each menu title, then an
// empty line that ends the part.
TEST(KeysScreenLinesTest, TheDesktopPartHoldsEveryKeyedRowAndEveryMenuTitle) {
  // The letter between the tildes is the menu's hot letter: "~S~tationery" gives the key text
  // "Alt+S" and, with the tildes taken out, the name in "Open the Stationery menu".
  const MenuTitle titles[] = {{Menu::Stationery, "~S~tationery"}, {Menu::Record, "~R~ecord"}};
  // Command 2 has no key and must leave no trace, not even an empty line, so the row for F11
  // follows the row for F2 directly.
  const CommandRow rows[] = {
      {.command = 1, .key = kbF2, .keyText = "F2", .purpose = "Book stationery in"},
      {.command = 2, .purpose = "No key, not listed"},
      {.command = 3, .key = kbF11, .keyText = "F11", .purpose = "A new command"},
  };
  const std::vector<std::string> lines = KeysScreenLines(titles, rows);
  // Stops the test here when there are too few lines, because begin() + 6 below would otherwise
  // run past the end of the vector.
  ASSERT_GE(lines.size(), 6U);
  // A line is two spaces, the key text filled up to 22 columns, then the purpose, which so begins
  // after 24 columns: "F2" takes 20 spaces after it, "Alt+S" takes 17.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{
                "Anywhere: the desktop and the windows on it",
                "  F2                    Book stationery in",
                "  F11                   A new command",
                "  Alt+S                 Open the Stationery menu",
                "  Alt+R                 Open the Record menu",
                "",
            }));
  // Every part of the program where keys work has its heading.
  for (const char* heading : {"In a menu", "Lists and the item picker", "Entry dialogs",
                              "The stocktake", "Log windows", "This window"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading;

  // The stationery list's own keys, each with the command it gives on the highlighted item.
  const auto list =
      std::find(lines.begin(), lines.end(), "The stationery list (F9): on the highlighted item");
  // Without the heading, list is end() and list + 1 would be out of range, so this has to be an
  // ASSERT and not an EXPECT.
  ASSERT_NE(list, lines.end());
  // Ten is the heading and the nine lines compared below.
  ASSERT_GE(lines.end() - list, 10);
  // The range leaves out the heading itself: it runs from list + 1 up to but not including list +
  // 10. The order of the lines counts too.
  EXPECT_EQ(std::vector<std::string>(list + 1, list + 10),
            (std::vector<std::string>{
                "  F2                    Book In on the item",
                "  F3                    Book Out on the item",
                "  F4                    Edit the item",
                "  F7                    Count the item",
                "  F8                    Remove the item",
                "  Ctrl+O                Correct one of its bookings",
                "  Ctrl+L                Set its levels",
                "  Ctrl+V                Show its log (the list closes)",
                "  Ctrl+P                Print its log",
            }));
}

// The tests of this fixture run the whole StockApp on a register without items, as the keys window
// takes nothing from the stock.
class KeysWindowTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    MakeRegister({});
    // StockFile is a global that the fixture and the program share, so it is closed here before a
    // test starts a StockApp.
    StockFile.close();
    // The palette file has to be in the folder before the app is made, so it is written here and
    // not in the tests.
    WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
  }
};

// The screen is 80 by 25: the menu bar, 23 rows of desktop and the status line. The window's frame
// leaves 18 rows for text, from "Anywhere" to "Up, Down, Home, End". These lines come from the
// program's real command table, so a new keyed command or a changed purpose there changes this
// text.
constexpr std::string_view Opened = R"(
 Stationery  Record  Reports
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░╔═[■]═════════════════════════ Keys ═════════════════════════[↑]═╗░░░░░░░
░░░░░░░║Anywhere: the desktop and the windows on it                     ▲░░░░░░░
░░░░░░░║  F9                    List the stationery                     ■░░░░░░░
░░░░░░░║  F11                   List the keys and what they do          ▒░░░░░░░
░░░░░░░║  F1                    Show the version and the register       ▒░░░░░░░
░░░░░░░║  Alt+X                 Leave the program                       ▒░░░░░░░
░░░░░░░║  F2                    Book stationery in                      ▒░░░░░░░
░░░░░░░║  F3                    Book stationery out                     ▒░░░░░░░
░░░░░░░║  F5                    Enlarge or restore the window           ▒░░░░░░░
░░░░░░░║  F6                    Go to the next window                   ▒░░░░░░░
░░░░░░░║  Alt+F3                Close the window                        ▒░░░░░░░
░░░░░░░║  F10                   Open the menu bar                       ▒░░░░░░░
░░░░░░░║  Alt+S                 Open the Stationery menu                ▒░░░░░░░
░░░░░░░║  Alt+R                 Open the Record menu                    ▒░░░░░░░
░░░░░░░║  Alt+P                 Open the Reports menu                   ▒░░░░░░░
░░░░░░░║                                                                ▒░░░░░░░
░░░░░░░║In a menu                                                       ▒░░░░░░░
░░░░░░░║  Left, Right           Go to the menu beside                   ▒░░░░░░░
░░░░░░░║  Up, Down, Home, End   Go to another item                      ▼░░░░░░░
░░░░░░░╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

constexpr std::string_view Scrolled = R"(
 Stationery  Record  Reports
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░╔═[■]═════════════════════════ Keys ═════════════════════════[↑]═╗░░░░░░░
░░░░░░░║  Enter                 Choose the highlighted item             ▲░░░░░░░
░░░░░░░║  Esc                   Close the menu                          ▒░░░░░░░
░░░░░░░║                                                                ▒░░░░░░░
░░░░░░░║Lists and the item picker                                       ▒░░░░░░░
░░░░░░░║  Up, Down              Go to the line above or below           ▒░░░░░░░
░░░░░░░║  PgUp, PgDn            Go a page up or down                    ▒░░░░░░░
░░░░░░░║  Home, Ctrl+PgUp       Go to the first line                    ■░░░░░░░
░░░░░░░║  End, Ctrl+PgDn        Go to the last line                     ▒░░░░░░░
░░░░░░░║  Characters            Find: go to the first description not   ▒░░░░░░░
░░░░░░░║                        less than the find line (case-sensitive)▒░░░░░░░
░░░░░░░║  Backspace, Del        Take the find line's last character off ▒░░░░░░░
░░░░░░░║  Alt+F                 Go to the find line                     ▒░░░░░░░
░░░░░░░║  Alt+L                 Filter: only items with every word      ▒░░░░░░░
░░░░░░░║  O, C                  Press OK or Cancel (from the list)      ▒░░░░░░░
░░░░░░░║  Tab, Shift+Tab        Go to the next or previous control      ▒░░░░░░░
░░░░░░░║  Enter                 Choose the highlighted item             ▒░░░░░░░
░░░░░░░║  Esc                   Cancel                                  ▒░░░░░░░
░░░░░░░║                                                                ▼░░░░░░░
░░░░░░░╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// The bare desktop, with the menu bar and the status line as they were while the window was open.
constexpr std::string_view Closed = R"(
 Stationery  Record  Reports
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)";

// Both ways of opening must lead to the same three screens. The whole script is queued before the
// program runs, and a check given to then() takes its turn among the keys, so it sees the screen
// as the keys before it left it.
TEST_F(KeysWindowTest, OpensByKeyOrMenuScrollsAndClosesWithEsc) {
  struct Case {
    const char* name;
    // The events that take the program from its first screen to the open window.
    std::vector<Event> open;
  };
  // Alt+S opens the Stationery menu and "k" chooses the Keys item in it.
  const Case cases[] = {
      {"F11", {keyDown(kbF11)}},
      {"menu item", {keyDown(kbAltS), charDown('k')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new driver and a new app for each case, so that the second starts without the window of
    // the first.
    HeadlessDriver d(80, 25);
    for (const Event& e : c.open) d.push(e);
    d.then([&] { expectScreen(d, Opened); });
    // More presses than the 18 rows the window shows, so that the text on the second screen is
    // wholly new.
    for (int i = 0; i < 19; ++i) d.push(keyDown(kbDown));
    d.then([&] { expectScreen(d, Scrolled); });
    d.push(keyDown(kbEsc));
    d.then([&] { expectScreen(d, Closed); });
    // Leaves the program, which lets run() return; a script without it would have no end.
    d.push(keyDown(kbAltX));
    StockApp app(d, ProgramDir);
    app.run();
  }
}

// The windows are counted while the program still runs, since the desktop and its children belong
// to the app.
TEST_F(KeysWindowTest, TheKeyAgainBringsTheOpenWindowForwardAndOpensNoSecond) {
  HeadlessDriver d(80, 25);
  d.push({keyDown(kbF11), keyDown(kbF11)});
  std::size_t windows = 0;
  // The check is queued before the app exists, so it holds this pointer by reference and reads it
  // when its turn comes.
  StockApp* running = nullptr;
  // Stands between the second F11 and Alt+X, the one moment when a second window would show.
  d.then([&] {
    // The desktop may have children of other kinds; the cast counts the keys windows alone.
    for (const auto& child : running->desktop()->children())
      if (dynamic_cast<KeysWindow*>(child.get()) != nullptr) ++windows;
  });
  d.push(keyDown(kbAltX));
  StockApp app(d, ProgramDir);
  // Must be set before run(), as the queued check goes through the pointer.
  running = &app;
  app.run();
  // One also proves that the first F11 worked: none opened would give 0, a second window 2.
  EXPECT_EQ(windows, 1U);
}

}  // namespace
}  // namespace qb
