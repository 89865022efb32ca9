// The program's commands: the table walked row by row (every way to a command reaches it and
// its flow, hot letters and keys are not shared, the list of keys), and the menu bar, its two
// menus and the status line as the user sees them, cell for cell.

#include "app/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_bars.h"
#include "app/stock_app.h"
#include "logs/print_log.h"
#include "logs/text_helpers.h"
#include "stock/stock_file.h"
#include "stocktake/count_sheet.h"
#include "support/kept_print_job.h"
#include "support/screen_compare.h"
#include "support/test_register.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/canvas.h"
#include "tui/views/standard_palettes.h"
#include "tui/views/status_line.h"

namespace qb {
namespace {

using test::MakeRecord;
using test::WriteBytes;
using namespace tui;

// The same 80 by 25 as the HeadlessDriver of each test, so that comparing attributes over this
// rectangle covers the whole screen. A test with another screen size needs a rectangle of its own.
constexpr Rect WholeScreen{0, 0, 80, 25};

// The program with every command event that reaches it noted, those of the table's rows only.
class NotingApp : public StockApp {
 public:
  using StockApp::StockApp;
  // The command is noted before StockApp handles it, because handling may clear the event, and its
  // command would then be lost. So `commands` has the order of arrival, and a command counts as
  // having arrived even if its flow then does nothing.
  void handleEvent(Event& e) override {
    if (e.type == EventType::Command && isTableCommand(e.command)) commands.push_back(e.command);
    StockApp::handleEvent(e);
  }
  // In order of arrival, repeats included. EveryWayToACommandGivesItAndRunsItsFlow looks at the
  // first entry, which must be the command that the way was meant to give.
  std::vector<Command> commands;

 private:
  // Command 0 is ruled out before the table is searched: the separator rows carry it, so it would
  // be found there though it stands for no command.
  static bool isTableCommand(Command c) {
    const auto rows = CommandTable();
    return c != 0 && std::any_of(rows.begin(), rows.end(),
                                 [c](const CommandRow& r) { return r.command == c; });
  }
};

// The ways a row offers to give its command: its number posted, its key, and its menu item chosen
// with the arrow keys and with its hot letter. (A click on its status-line item needs the
// running program to find its column.)
struct Way {
  // Shown in failure messages, and also read by the test: the name "status-line click" makes it
  // look up the column and push the mouse events itself, so that way comes with an empty event
  // list.
  std::string name;
  std::vector<Event> events;
};

// Gives from one to four ways. The posted command is there for each row; the key and the menu ways
// are added only where the row has them. Separators must be skipped by the caller, since for them
// even the posted way would give command 0.
std::vector<Way> WaysTo(const CommandRow& row) {
  std::vector<Way> ways = {{"posted", {command(row.command)}}};
  // The key text goes into the name only; what is pushed is the key code. A wrong text in the
  // table is therefore not noticed here but by the test of the keys list.
  if (row.key != kbNoKey) ways.push_back({"key " + std::string(row.keyText), {keyDown(row.key)}});
  if (row.menu != Menu::None) {
    const auto titles = MenuTitles();
    const auto title = std::find_if(titles.begin(), titles.end(),
                                    [&](const MenuTitle& t) { return t.menu == row.menu; });
    // The menu is opened with Alt and the hot letter of its title, for instance Alt+P for Reports,
    // whose R is already taken by Record. `title` is used without a test for the end, so each menu
    // named by a row must have an entry in MenuTitles().
    const Event open = keyDown(altKey(hotLetter(title->text)));
    Way arrows{"menu item by arrows", {open}};
    // An open menu starts with its first item selected, so an item needs one Down for each item
    // before it. Separators are passed over by the selection and not counted: Levels in the Record
    // menu comes after In, Out, Count, Correct, View Log and Print Log, which makes six Downs,
    // although two separators lie between as well.
    for (const CommandRow& before : CommandTable()) {
      // The row is recognised by its address, not its contents. It must be a reference into the
      // table itself, as the loop of the test hands it over; a copy would never match, and the
      // count would run on over the rest of the menu.
      if (&before == &row) break;
      if (before.menu == row.menu && before.command != 0) arrows.events.push_back(keyDown(kbDown));
    }
    arrows.events.push_back(keyDown(kbEnter));
    ways.push_back(arrows);
    // A hot letter of 0 means that the item has none, and this way is left out. The letter is sent
    // in lower case, as typed without Shift, so the way also shows that the menu does not insist
    // on the capital in the item's text.
    if (const char letter = hotLetter(row.item))
      ways.push_back({"menu item by hot letter",
                      {open, charDown(static_cast<std::uint8_t>(std::tolower(letter)))}});
  }
  return ways;
}

class CommandTableTest : public test::RegisterTest {
 protected:
  // Leaves an empty register on disk, closed again before a program is started on it. A test that
  // needs items calls MakeRegister once more, as the one that runs the flows does.
  void SetUp() override {
    RegisterTest::SetUp();
    MakeRegister({});
    StockFile.close();
    // Writes the standard colour palette to the program's palette file, so that the attributes on
    // the screen are those that Legend has letters for.
    WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
  }

  // The status line's column that shows `command`'s item, -1 when none does.
  static int StatusColumnOf(const StockApp& app, Command command) {
    // Asks the status line of the running program instead of adding up text widths, so the column
    // is right whatever stands to the left of the item. The first column that belongs to the item
    // is enough for a click.
    for (int x = 0; x < 80; ++x) {
      const StatusItem* item = app.statusLine()->itemAt(x);
      // Items without a text, such as those of F5 and F6, work by key and have nothing to click,
      // so they are passed over even when their command matches.
      if (item != nullptr && item->command == command && !item->text.empty()) return x;
    }
    return -1;
  }

  // The colours of the program's palette that the bars and menus use.
  const AttrLegend Legend = {{'n', Attr(0x70)}, {'h', Attr(0x74)}, {'d', Attr(0x71)},
                             {'s', Attr(0x1F)}, {'S', Attr(0x1E)}, {'#', Attr(0x08)}};
};

// What shows that a flow runs, on the register of one item, Pen, with a log: a text shown once
// the command is given, the keys then typed, and a text shown after them (and one not shown).
struct FlowSign {
  // Looked for when the command's own events have been handled and before `keys` are typed. An
  // empty text asks for nothing and counts as shown.
  std::string first;
  std::vector<Event> keys;
  // Both are looked for after `keys`. `then` must be on the screen and `hides` must not be; either
  // may be empty, and is then not checked.
  std::string then, hides;
};

// Needs one entry for each command whose row has a flow, and none for the others: the test
// compares the two for each row, so a new flow without a sign fails there. The map is static,
// which lets the test keep pointers to its entries.
const std::map<Command, FlowSign>& FlowSigns() {
  // Enter on the picker takes the selected item. The register of the test holds Pen alone, so no
  // arrow keys are needed to reach it.
  const std::vector<Event> enter = {keyDown(kbEnter)};
  const std::string picker = "Stationery List";
  // The corner "╔" in `hides` stands for any active window or dialog: Frame::draw gives double
  // lines to the active one only. Its absence shows that the flow has ended with nothing left open
  // in front. In the same way, a title between "═" signs belongs to an active frame, and the same
  // word in a menu or on the status line cannot be mistaken for it.
  static const std::map<Command, FlowSign> signs = {
      {cmAbout, {"Version 1.20", {}, "", ""}},
      {cmAddItem, {"Item          2", {}, "", ""}},
      {cmEditItem, {picker, enter, "Description    Pen", ""}},
      {cmRemoveItem, {picker, enter, "Are you sure want to delete", ""}},
      // Nothing after the choice.
      {cmViewItems, {picker, enter, "", "╔"}},
      {cmStockIn, {picker, enter, "═ In ═", ""}},
      {cmStockOut, {picker, enter, "═ Out ═", ""}},
      {cmCountItem, {picker, enter, "═ Count ═", ""}},
      {cmViewLog, {picker, enter, "pencils counted", ""}},
      // Printed (the spooler is checked below), and nothing after it.
      {cmPrintLog, {picker, enter, "", "╔"}},
      {cmChoosePalette, {"Select Color", {}, "", ""}},
      {cmCorrectBooking, {picker, enter, "The log holds no movement", ""}},
      {cmKeys, {"Anywhere: the desktop and the windows on it", {}, "", ""}},
      {cmItemLevels, {picker, enter, "Order up to", ""}},
      // Nothing is low in a register without levels.
      {cmReorderList, {"No item is at or below its", {}, "", ""}},
      {cmPrintReorderList, {"No item is at or below its", {}, "", ""}},
      // The one item to count, its book quantity not shown.
      {cmStocktake, {"═ Stocktake ═", {}, "0 of 1 counted", "On hand"}},
      // Printed (the spooler is checked below), and nothing after it.
      {cmPrintCountSheet, {"", {}, "", "╔"}},
      // The order asked, then the list in its window; printed (checked below), no window.
      {cmStockList, {"In which order shall the items", enter, " Stock list ", ""}},
      {cmPrintStockList, {"In which order shall the items", enter, "", "╔"}},
      // The period asked (this month and the last twelve months to begin with), then the
      // report in its window; printed, no window.
      {cmMovements, {"═ Movements ═", enter, " Movements ", "Dates as"}},
      {cmPrintMovements, {"═ Movements ═", enter, "", "╔"}},
      {cmConsumption, {"═ Consumption ═", enter, " Consumption by month ", "Dates as"}},
      {cmPrintConsumption, {"═ Consumption ═", enter, "", "╔"}},
  };
  return signs;
}

// What a command prints on the register of Pen with its log: all of it, or for a report (its
// pages carry the date printed) how it begins.
struct Printout {
  // With `whole` this is the exact output, line ends and form feed included; without it, only the
  // beginning that the output must have.
  std::string bytes;
  // Stays true where the braces give the bytes alone, so an exact comparison is the rule and a
  // report has to ask for the looser one.
  bool whole = true;
};
// The expected output for each command that a row can give, not just for those that print. The log
// is expected as the very bytes the test writes to AAAAAAAA.LOG, followed by a form feed.
Printout PrintedBy(Command command) {
  switch (command) {
    case cmPrintLog:
      return {"pencils counted\r\n\f"};
    case cmPrintCountSheet: {
      std::string sheet;
      // The sheet is built with the program's own CountSheetLines for the one item and today's
      // date. What is checked here is that these lines reach the printer, each with CR and LF and
      // a form feed at the end, not how the sheet is laid out.
      for (const std::string& line : CountSheetLines({{1, "AAAAAAAA.LOG", "Pen", ""}}, TodayText()))
        sheet += line + "\r\n";
      return {sheet + "\f"};
    }
    case cmPrintStockList:
      return {"Stock list", false};
    case cmPrintMovements:
      return {"Movements", false};
    case cmPrintConsumption:
      return {"Consumption by month", false};
    default:
      // Empty and whole: any other command must send nothing to the printer at all. That includes
      // cmPrintReorderList, which finds no item low in this register and shows a message instead.
      return {""};
  }
}

TEST_F(CommandTableTest, EveryWayToACommandGivesItAndRunsItsFlow) {
  // One item is enough for the pickers and lists. Its record names AAAAAAAA.LOG, and the file of
  // that name is written directly below, so that viewing and printing the log have a line to show.
  MakeRegister({MakeRecord("AAAAAAAA.LOG", "Pen", 5)});
  StockFile.close();
  WriteBytes(path("AAAAAAAA.LOG"), "pencils counted\r\n");
  test::KeptPrintJob printer;
  // The printer takes the place of the spooler for the whole test, so nothing reaches a real one
  // and the bytes can be compared after each way.
  setSpooler(&printer);
  for (const CommandRow& row : CommandTable()) {
    if (row.command == 0) continue;
    std::vector<Way> ways = WaysTo(row);
    // Both conditions are needed: F5 and F6 have a place on the status line but no text, so there
    // is nothing to click, and their rows are tried by the other ways only.
    const bool clickable = row.status.place > 0 && !row.status.text.empty();
    if (clickable) ways.push_back({"status-line click", {}});
    // The program's commands have flows, the framework's none.
    ASSERT_EQ(row.flow != nullptr, FlowSigns().contains(row.command)) << row.command;
    // Each way gets a new driver and a new program, and the kept output is emptied, so windows or
    // printouts of one way cannot pass for those of the next. The files on disk are shared,
    // though: the keys of a sign must not change the register, or later ways would meet other
    // items.
    for (const Way& way : ways) {
      // Names the row by its menu text, or by its status-line text where it is in no menu,
      // together with the way, since one failing line below serves a great many combinations.
      SCOPED_TRACE(std::string(row.item.empty() ? row.status.text : row.item) + ", " + way.name);
      printer.printed.clear();
      HeadlessDriver d(80, 25);
      NotingApp app(d, ProgramDir);
      if (way.name == "status-line click") {
        // Possible only now that the program exists, as its status line decides the column. Row 24
        // is the last of the 25, where the status line lies, and the release follows the press in
        // the same cell.
        const int x = StatusColumnOf(app, row.command);
        ASSERT_GE(x, 0);
        d.push({mouseDown(x, 24), mouseUp(x, 24)});
      }
      for (const Event& e : way.events) d.push(e);
      // A row without a flow has no sign to look for. Both start as true for it, so the
      // expectations below pass and only the arrival of the command is tested.
      bool firstSeen = row.flow == nullptr, thenSeen = row.flow == nullptr;
      if (row.flow != nullptr) {
        // The checks run inside app.run(): they hold what they need themselves.
        const FlowSign* sign = &FlowSigns().at(row.command);
        // An empty text counts as shown. This suits `first` and `then`, where empty means nothing
        // to check, but it would turn `hides` round, so that one is tested for empty before it is
        // looked up.
        auto shows = [&d](const std::string& text) {
          return text.empty() || d.screen().toText().find(text) != std::string::npos;
        };
        // Queued among the events, so it runs after the command has been given and before the
        // sign's keys are typed. `shows` and `sign` are copied into the check because this block
        // has ended by the time app.run() starts; firstSeen and the driver live on until the end
        // of the loop body and can be held by reference.
        d.then([&firstSeen, shows, sign] { firstSeen = shows(sign->first); });
        for (const Event& e : sign->keys) d.push(e);
        d.then([&thenSeen, shows, sign] {
          thenSeen = shows(sign->then) && (sign->hides.empty() || !shows(sign->hides));
        });
      }
      // Pushed after the checks, so that they do not close what the checks look for. They leave
      // the dialogs, menus or windows that a flow may still have open, so that the program does
      // not stay in one of them.
      d.push({keyDown(kbEsc), keyDown(kbEsc), keyDown(kbEsc)});
      app.run();
      // An assertion, as front() on an empty vector is undefined. Only the first command is
      // compared: others may follow from the flow or from the closing keys and say nothing about
      // the way tried.
      ASSERT_FALSE(app.commands.empty());
      EXPECT_EQ(app.commands.front(), row.command);
      EXPECT_TRUE(firstSeen);
      EXPECT_TRUE(thenSeen);
      // Compared after the program has ended, when the printing is over. For commands that print
      // nothing the expected text is empty and whole, so a stray printout fails here too.
      const Printout expected = PrintedBy(row.command);
      if (expected.whole) {
        EXPECT_EQ(printer.printed, expected.bytes);
      } else {
        // substr takes no more than there is: if too little or nothing was printed, the comparison
        // fails instead of reading past the end.
        EXPECT_EQ(printer.printed.substr(0, expected.bytes.size()), expected.bytes);
      }
    }
  }
  // Takes the pointer back before `printer`, a local of this test, goes out of scope.
  setSpooler(nullptr);
}

// Sets and maps find the duplicates: insert and emplace report in `second` whether the entry was
// new, so a false value is the second use of a letter, key, command or place, and the message
// names the row where it came up.
TEST_F(CommandTableTest, NoTwoItemsOfAMenuShareAHotLetterAndNoTwoCommandsAKey) {
  std::set<char> titleLetters;
  for (const MenuTitle& title : MenuTitles()) {
    EXPECT_TRUE(titleLetters.insert(hotLetter(title.text)).second) << title.text;
    // A fresh set for each menu, since a hot letter counts only while its menu is open. C may thus
    // serve Colours in the Stationery menu and Count in the Record menu, while the title letters,
    // all on the bar at once, share one set.
    std::set<char> letters;
    for (const CommandRow& row : CommandTable())
      if (row.menu == title.menu && hotLetter(row.item) != 0) {
        EXPECT_TRUE(letters.insert(hotLetter(row.item)).second) << row.item;
      }
  }
  // One map for the whole table, unlike the letters: a key works without its menu being open, so
  // two rows with the same key would compete wherever they stand. Rows without a key are passed
  // over, or kbNoKey itself would come up as shared.
  std::map<KeyCode, Command> keys;
  for (const CommandRow& row : CommandTable()) {
    if (row.key == kbNoKey) continue;
    EXPECT_TRUE(keys.emplace(row.key, row.command).second) << row.keyText;
    // The Alt key of a menu title opens that menu; no command may take it.
    EXPECT_FALSE(titleLetters.contains(altKeyChar(row.key))) << row.keyText;
  }
  // Every command but the separators has one row, every place on the status line one item.
  std::set<Command> commands;
  std::set<int> places;
  for (const CommandRow& row : CommandTable()) {
    if (row.command != 0) {
      // Test code elsewhere leans on this: FlowSigns() is a map by command, and StatusColumnOf
      // stops at the first item with the command, so a second row for the same command could not
      // be told from the first.
      EXPECT_TRUE(commands.insert(row.command).second) << row.command;
      EXPECT_FALSE(row.purpose.empty()) << row.command;
    }
    // Place 0 means that the row is not on the status line, which many rows share; from 1 on each
    // place may be taken once, as it decides the order of the items.
    if (row.status.place > 0) {
      EXPECT_TRUE(places.insert(row.status.place).second) << row.status.place;
    }
  }
}

// Compares the list made from the table, without starting the program, so it also covers what
// cannot be seen on the screen: the items with an empty text and the keys and commands behind the
// others. A change of order or a new item has to be entered here as well.
TEST_F(CommandTableTest, TheStatusLineHoldsItsItemsInOrderWithTheirKeysAndCommands) {
  struct Item {
    // The part between "~" signs is the one drawn in the highlight colour, the cells marked h in
    // the last row of BarsAndMenusAsShown. The bar "\xB3" is an item as well, with neither key nor
    // command.
    std::string text;
    KeyCode key;
    Command command;
  };
  // The hidden F5 and F6 work as keys only; "Quelbrix" gives About when clicked, and F1 is the
  // menu item's key, not the status line's.
  const std::vector<Item> expected = {
      {"", kbF5, cmZoom},
      {"", kbF6, cmNext},
      {"~Alt+F3~ Close", kbAltF3, cmClose},
      {"~Alt+X~ Exit", kbAltX, cmQuit},
      {"~F10~ Menu", kbF10, cmMenu},
      {"~F11~ Keys", kbF11, cmKeys},
      {"\xB3", kbNoKey, 0},
      {"Quelbrix", kbNoKey, cmAbout},
  };
  const std::vector<StatusItem> items = StatusLineItems(CommandTable());
  // An assertion, since the loop uses one index for both lists and would read past the end of the
  // shorter one.
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].text, expected[i].text) << i;
    EXPECT_EQ(items[i].key, expected[i].key) << expected[i].text;
    EXPECT_EQ(items[i].command, expected[i].command) << expected[i].text;
  }
}

TEST_F(CommandTableTest, TheKeysListGivesEachKeyWithItsPurpose) {
  // The keys come in table order: first those of the Stationery and Record menus from top to
  // bottom, then those of the window and menu commands, which are in no menu. Commands without a
  // key, such as Add, are not listed.
  EXPECT_EQ(KeyList(CommandTable()), (std::vector<KeyHelp>{
                                         {"F9", "List the stationery"},
                                         {"F11", "List the keys and what they do"},
                                         {"F1", "Show the version and the register"},
                                         {"Alt+X", "Leave the program"},
                                         {"F2", "Book stationery in"},
                                         {"F3", "Book stationery out"},
                                         {"F5", "Enlarge or restore the window"},
                                         {"F6", "Go to the next window"},
                                         {"Alt+F3", "Close the window"},
                                         {"F10", "Open the menu bar"},
                                     }));
}

// Shows the whole screen for the closed menu bar and for each of the three menus opened with its
// Alt key, and compares it twice: the characters, and the colour of each cell. A changed item,
// width or hot letter must be entered in both pictures.
TEST_F(CommandTableTest, BarsAndMenusAsShown) {
  struct Case {
    const char* name;
    std::vector<Event> keys;
    // `text` has one character per cell and `attrs` one letter of Legend per cell. In an open menu
    // s marks the selected title and item and S the hot letter within them, while h marks the hot
    // letters of the rest.
    std::string_view text, attrs;
  };
  // A menu's shadow, marked #, is two columns wide at its right and one row high below it, and
  // starts one row down and two columns in. The Stationery menu covers columns 0 to 15, so its
  // shadow takes columns 16 and 17 beside it and columns 2 to 17 in the row underneath.
  const Case cases[] = {
      {"bars",
       {},
       R"(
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
)",
       R"(
nhnnnnnnnnnnnhnnnnnnnnnhnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nhhhhhhnnnnnnnnhhhhhnnnnnnnhhhnnnnnnnhhhnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
)"},
      {"Stationery menu",
       {keyDown(kbAltS)},
       R"(
 Stationery  Record  Reports
┌──────────────┐░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
│ Add...       │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
│ Edit...      │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
│ Remove...    │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
│ View...   F9 │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
│ Colours...   │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
│ Keys...  F11 │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
├──────────────┤░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
│ About...  F1 │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
│ Exit   Alt+X │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
└──────────────┘░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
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
)",
       R"(
sSssssssssssnhnnnnnnnnnhnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnndddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nsSssssssssssssn##dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nnhnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nnhnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nnhnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nnhnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nnhnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nnnnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nnnnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nnnhnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nnnnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dd################dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nhhhhhhnnnnnnnnhhhhhnnnnnnnhhhnnnnnnnhhhnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
)"},
      {"Record menu",
       {keyDown(kbAltR)},
       R"(
 Stationery  Record  Reports
░░░░░░░░░░░░┌───────────────────────┐░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░│ In...              F2 │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░│ Out...             F3 │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░│ Count...              │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░│ Correct...            │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░├───────────────────────┤░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░│ View Log...           │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░│ Print Log...          │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░├───────────────────────┤░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░│ Levels...             │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░│ Reorder List...       │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░│ Print Reorder List... │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░├───────────────────────┤░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░│ Stocktake...          │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░│ Print Count Sheet...  │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░└───────────────────────┘░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix
)",
       R"(
nhnnnnnnnnnnsSssssssnnnhnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
ddddddddddddnnnnnnnnnnnnnnnnnnnnnnnnnddddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnsSsssssssssssssssssssssn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnhnnnnnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnhnnnnnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnnnnnhnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnnnnnnnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnhnnnnnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnhnnnnnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnnnnnnnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnhnnnnnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnhnnnnnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnnnnnhnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnnnnnnnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnnnnnhnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnnnnnnnnnnnnnnhnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
ddddddddddddnnnnnnnnnnnnnnnnnnnnnnnnn##ddddddddddddddddddddddddddddddddddddddddd
dddddddddddddd#########################ddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nhhhhhhnnnnnnnnhhhhhnnnnnnnhhhnnnnnnnhhhnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
)"},
      {"Reports menu",
       {keyDown(altKey('P'))},
       R"(
 Stationery  Record  Reports
░░░░░░░░░░░░░░░░░░░░┌──────────────────────┐░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░│ Stock List...        │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░│ Movements...         │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░│ Consumption...       │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░├──────────────────────┤░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░│ Print Stock List...  │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░│ Print Movements...   │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░│ Print Consumption... │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░└──────────────────────┘░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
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
)",
       R"(
nhnnnnnnnnnnnhnnnnnnsssSsssssnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
ddddddddddddddddddddnnnnnnnnnnnnnnnnnnnnnnnndddddddddddddddddddddddddddddddddddd
ddddddddddddddddddddnsSssssssssssssssssssssn##dddddddddddddddddddddddddddddddddd
ddddddddddddddddddddnnhnnnnnnnnnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddd
ddddddddddddddddddddnnhnnnnnnnnnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddd
ddddddddddddddddddddnnnnnnnnnnnnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddd
ddddddddddddddddddddnnhnnnnnnnnnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddd
ddddddddddddddddddddnnnnnnnnnhnnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddd
ddddddddddddddddddddnnnnnnnnnnhnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddd
ddddddddddddddddddddnnnnnnnnnnnnnnnnnnnnnnnn##dddddddddddddddddddddddddddddddddd
dddddddddddddddddddddd########################dddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
nhhhhhhnnnnnnnnhhhhhnnnnnnnhhhnnnnnnnhhhnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
)"},
  };
  for (const Case& c : cases) {
    HeadlessDriver d(80, 25);
    // The keys are queued before the program exists and wait in the driver until app.run() reads
    // them. The check queued after them therefore sees the screen with the menu already open.
    for (const Event& e : c.keys) d.push(e);
    // Set by the check itself. If the program ended before reaching it, none of the comparisons
    // would run and the case would pass without having looked at the screen; the expectation at
    // the end rules that out.
    bool seen = false;
    // Capturing by reference is enough here: the driver, the case and `seen` all outlive
    // app.run(), the call in which the check runs.
    d.then([&] {
      seen = true;
      expectScreen(d, c.text);
      expectAttrs(d, WholeScreen, c.attrs, Legend);
    });
    StockApp app(d, ProgramDir);
    app.run();
    EXPECT_TRUE(seen) << c.name;
  }
}

}  // namespace
}  // namespace qb
