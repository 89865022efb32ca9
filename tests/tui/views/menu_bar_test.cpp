// The menu bar and its pulled-down menus, driven through a whole application on an
// 80 x 25 headless screen.

#include "tui/views/menu_bar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/recording_app.h"
#include "support/screen_compare.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/standard_palettes.h"
#include "tui/views/status_line.h"

namespace tui {
namespace {

// The entries' order, widths and hot letters are tied to the tests below: the pictures show them
// cell by cell, and the key cases count steps through them. In Stationery the separator is the
// fifth entry, so four Downs from "Add..." end on "About...", which has no hot letter.
std::vector<MenuItem> programMenus() {
  return {
      MenuItem::sub("~S~tationery",
                    {
                        MenuItem::item("~A~dd...", 1003),
                        MenuItem::item("~E~dit...", 1004),
                        MenuItem::item("~R~emove...", 1005),
                        MenuItem::item("~V~iew...", 1008, kbF9, "F9"),
                        MenuItem::separator(),
                        MenuItem::item("About...", 1002, kbF1, "F1"),
                        MenuItem::item("E~x~it", cmQuit, kbAltX, "Alt+X"),
                    }),
      MenuItem::sub("~R~ecord",
                    {
                        MenuItem::item("~I~n...", 1006, kbF2, "F2"),
                        MenuItem::item("~O~ut...", 1007, kbF3, "F3"),
                        MenuItem::separator(),
                        MenuItem::item("~V~iew Log...", 1009),
                        MenuItem::item("~P~rint Log...", 1010),
                    }),
  };
}

// An application with the program's bars on an 80 x 25 screen (the status line gives F10
// as the command cmMenu), or with the bar of `menus`. `before` is the screen first shown.
struct Scene {
  explicit Scene(std::vector<MenuItem> menus = programMenus(), bool statusLine = true) {
    // Without a status line nothing turns F10 into cmMenu, so the key itself has to be handled by
    // the bar.
    if (statusLine)
      app.setStatusLine(std::make_unique<StatusLine>(
          Rect{0, 24, 80, 25},
          std::vector<StatusDef>{{0, 0xFFFF, {{"~F10~ Menu", kbF10, cmMenu}}}}));
    // The application takes ownership of the bar, so the pointer used by the tests is fetched back
    // from it on the next line.
    app.setMenuBar(std::make_unique<MenuBar>(Rect{0, 0, 80, 1}, std::move(menus)));
    bar = app.menuBar();
    // This is queued before a test can push its events, so the copy shows the bar with no menu
    // open. The lambda holds `this`, so a Scene must stay where it was built.
    d.then([this] { before = d.screen(); });
  }
  // Events are just queued here. They are handled once the test calls run(), execute() or
  // getEvent().
  void push(const std::vector<Event>& events) {
    for (const Event& e : events) d.push(e);
  }
  // Runs the application through `events`, with `check` called on the screen they leave.
  void play(const std::vector<Event>& events, std::function<void()> check) {
    push(events);
    // The check is a step of the script and runs inside run(), so it can look at a menu that is
    // still open. What reached the application is compared after play() returns.
    d.then(std::move(check));
    app.run();
  }
  // Rows `top` to `bottom` - 1 are as first shown.
  void expectRowsAsBefore(int top, int bottom) const {
    // `bottom` is excluded, so 1 to 25 takes in the status line on row 24 and 1 to 24 stops short
    // of it. The row number is streamed to tell which row differs.
    for (int y = top; y < bottom; ++y) EXPECT_EQ(d.screen().rowBytes(y), before.rowBytes(y)) << y;
  }
  Attr attr(int x, int y) const { return d.screen().at(x, y).attr; }
  // The commands that reached the application, leaving out the status line's cmMenu.
  std::vector<Command> chosen() const {
    // Order and repeats are kept, so comparing the result with a one-element vector also fails
    // when a command arrives twice.
    std::vector<Command> out;
    for (Command k : app.commands)
      if (k != cmMenu) out.push_back(k);
    return out;
  }

  // Must be declared before `app`, which is constructed from it: members are built in this order
  // and destroyed in reverse.
  HeadlessDriver d{80, 25};
  RecordingApp app{d};
  // Not owned; it points at the bar held by `app`.
  MenuBar* bar = nullptr;
  CellBuffer before;
};

// Palette entries are numbered from 1 and the string from 0, so entry(2) reads index 1. `k` must
// be at least 1.
Attr entry(int k) {
  return static_cast<Attr>(standardPalette(PaletteKind::Color)[k - 1]);
}

// The letters of the menus' colours: n normal, h hot letter, s selected, S its hot letter, # the
// shadow, d the desktop.
AttrLegend menuColours() {
  // The colours are looked up in the standard colour palette, apart from the shadow's, which is a
  // fixed attribute.
  return {{'n', entry(2)}, {'h', entry(4)}, {'s', entry(5)},
          {'S', entry(7)}, {'#', 0x08},     {'d', entry(1)}};
}

// The top left of the screen with each menu open: the bar, the box, its shadow on the desktop.
constexpr Rect kMenuArea{0, 0, 30, 11};
// Eleven rows: the bar, nine rows of box and one of desktop. The box's top frame is on screen row
// 1, so entry i, counting from 0 and including separators, is on row 2 + i. The mouse cases rely
// on this: "Remove..." is entry 2, on row 4. The shadow doesn't show here because it changes
// colours and leaves the desktop's characters alone.
const char* const kStationeryOpen = R"(
 Stationery  Record
┌──────────────┐░░░░░░░░░░░░░░
│ Add...       │░░░░░░░░░░░░░░
│ Edit...      │░░░░░░░░░░░░░░
│ Remove...    │░░░░░░░░░░░░░░
│ View...   F9 │░░░░░░░░░░░░░░
├──────────────┤░░░░░░░░░░░░░░
│ About...  F1 │░░░░░░░░░░░░░░
│ Exit   Alt+X │░░░░░░░░░░░░░░
└──────────────┘░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
)";
// The title's highlight covers columns 0 to 11, the name and a blank on each side. The shadow is
// the box moved two columns right and one row down: a box on columns 0 to 15 and rows 1 to 9
// darkens columns 16 and 17 from row 2, and columns 2 to 17 of row 10.
const char* const kStationeryColours = R"(
sSssssssssssnhnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnndddddddddddddd
nsSssssssssssssn##dddddddddddd
nnhnnnnnnnnnnnnn##dddddddddddd
nnhnnnnnnnnnnnnn##dddddddddddd
nnhnnnnnnnnnnnnn##dddddddddddd
nnnnnnnnnnnnnnnn##dddddddddddd
nnnnnnnnnnnnnnnn##dddddddddddd
nnnhnnnnnnnnnnnn##dddddddddddd
nnnnnnnnnnnnnnnn##dddddddddddd
dd################dddddddddddd
)";
// The box starts at column 12, where its title's leading blank is, and not under the letter R at
// column 13.
const char* const kRecordOpen = R"(
 Stationery  Record
░░░░░░░░░░░░┌──────────────┐░░
░░░░░░░░░░░░│ In...     F2 │░░
░░░░░░░░░░░░│ Out...    F3 │░░
░░░░░░░░░░░░├──────────────┤░░
░░░░░░░░░░░░│ View Log...  │░░
░░░░░░░░░░░░│ Print Log... │░░
░░░░░░░░░░░░└──────────────┘░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
)";
// The shadow here ends at column 29, the last one in kMenuArea; a narrower area would cut it off.
const char* const kRecordColours = R"(
nhnnnnnnnnnnsSssssssnnnnnnnnnn
ddddddddddddnnnnnnnnnnnnnnnndd
ddddddddddddnsSssssssssssssn##
ddddddddddddnnhnnnnnnnnnnnnn##
ddddddddddddnnnnnnnnnnnnnnnn##
ddddddddddddnnhnnnnnnnnnnnnn##
ddddddddddddnnhnnnnnnnnnnnnn##
ddddddddddddnnnnnnnnnnnnnnnn##
dddddddddddddd################
dddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddd
)";

TEST(MenuBar, DrawsTitlesWithHotLettersOnRowZero) {
  Scene s;
  s.d.then([&] {
    expectScreen(s.d, Rows{0, 1}, " Stationery  Record");
    // The hot letters are at columns 1 and 13: each title has a blank on both sides, so "
    // Stationery " fills columns 0 to 11 and " Record " starts at 12.
    expectAttrs(s.d, Rect{0, 0, 80, 1}, "nhnnnnnnnnnnnhnnnnnn" + std::string(60, 'n'),
                menuColours());
  });
  s.app.run();
}

// Each way of opening a menu shows the right box under its title, with that title
// highlighted and the first item selected.
TEST(MenuBar, OpensTheRightMenu) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    int title;
  };
  // `title` counts from 0. With two titles, Left from the first and Right from the second both
  // wrap to the other one. The drag ends at column 19, the blank after "Record", so that blank has
  // to count as part of the title.
  const Case cases[] = {
      {"F10 Enter", {keyDown(kbF10), keyDown(kbEnter)}, 0},
      {"F10 Down", {keyDown(kbF10), keyDown(kbDown)}, 0},
      {"cmMenu Enter", {command(cmMenu), keyDown(kbEnter)}, 0},
      {"F10 Right Enter", {keyDown(kbF10), keyDown(kbRight), keyDown(kbEnter)}, 1},
      {"F10 Left wraps", {keyDown(kbF10), keyDown(kbLeft), keyDown(kbDown)}, 1},
      {"F10 letter r", {keyDown(kbF10), charDown('r')}, 1},
      {"Alt+S", {keyDown(kbAltS)}, 0},
      {"Alt+R", {keyDown(kbAltR)}, 1},
      {"Alt+S Right", {keyDown(kbAltS), keyDown(kbRight)}, 1},
      {"Alt+R Right wraps", {keyDown(kbAltR), keyDown(kbRight)}, 0},
      {"Alt+S then Alt+R", {keyDown(kbAltS), keyDown(kbAltR)}, 1},
      {"Alt+S Esc Down", {keyDown(kbAltS), keyDown(kbEsc), keyDown(kbDown)}, 0},
      {"click Stationery", {mouseDown(5, 0), mouseUp(5, 0)}, 0},
      {"click Record", {mouseDown(15, 0), mouseUp(15, 0)}, 1},
      {"drag across titles", {mouseDown(5, 0), mouseMove(19, 0), mouseUp(19, 0)}, 1},
      {"wheel is harmless", {keyDown(kbAltS), mouseWheel(3, 3, 1), mouseWheel(3, 3, -1)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.play(c.events, [&] {
      EXPECT_EQ(s.bar->highlighted(), c.title);
      // The title across its blanks in the selected colour, its hot letter apart; the other
      // title as usual. The first item highlighted across the box's inner width, the frame
      // not; the next items' hot letters; the shadow right of the box and below it.
      expectScreen(s.d, kMenuArea, c.title == 0 ? kStationeryOpen : kRecordOpen);
      expectAttrs(s.d, kMenuArea, c.title == 0 ? kStationeryColours : kRecordColours,
                  menuColours());
    });
    // The script ends with the menu still open, and that must not count as a choice.
    EXPECT_TRUE(s.chosen().empty());
  }
}

// F10 reaches the bar as the status line's command, or as the key itself.
TEST(MenuBar, F10AloneHighlightsTheFirstTitleWithoutAMenu) {
  for (bool statusLine : {true, false}) {
    SCOPED_TRACE(statusLine ? "through the status line" : "the key itself");
    Scene s(programMenus(), statusLine);
    s.play({keyDown(kbF10)}, [&] {
      EXPECT_EQ(s.bar->highlighted(), 0);
      // Column 0 is the title's leading blank and column 1 its hot letter, so both selected
      // colours are checked.
      EXPECT_EQ(s.attr(0, 0), entry(5));
      EXPECT_EQ(s.attr(1, 0), entry(7));
      s.expectRowsAsBefore(1, 25);
    });
  }
}

// The command chosen reaches the application once the menus are gone.
TEST(MenuBar, ChoosingGivesTheItemsCommand) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    Command expected;
  };
  // Letters typed in an open menu pick from that menu, while a shortcut such as F2 works from the
  // other menu too. "End Up Up" goes from Exit to About, then over the separator to View, giving
  // 1008. The mouse cases use row 2 + i: a release on row 5 is entry 3, "View...".
  const Case cases[] = {
      {"Enter on the first item", {keyDown(kbAltS), keyDown(kbEnter)}, 1003},
      {"Down Enter", {keyDown(kbAltS), keyDown(kbDown), keyDown(kbEnter)}, 1004},
      {"Down skips the separator",
       {keyDown(kbAltS), keyDown(kbDown), keyDown(kbDown), keyDown(kbDown), keyDown(kbDown),
        keyDown(kbEnter)},
       1002},
      {"Up wraps to the last", {keyDown(kbAltS), keyDown(kbUp), keyDown(kbEnter)}, cmQuit},
      {"End Up Up skips the separator",
       {keyDown(kbAltS), keyDown(kbEnd), keyDown(kbUp), keyDown(kbUp), keyDown(kbEnter)},
       1008},
      {"Down wraps to the first",
       {keyDown(kbAltR), keyDown(kbEnd), keyDown(kbDown), keyDown(kbEnter)},
       1006},
      {"Home", {keyDown(kbAltR), keyDown(kbUp), keyDown(kbHome), keyDown(kbEnter)}, 1006},
      {"hot letter", {keyDown(kbAltS), charDown('r')}, 1005},
      {"hot letter upper case", {keyDown(kbAltS), charDown('R')}, 1005},
      {"hot letter of Exit", {keyDown(kbAltS), charDown('x')}, cmQuit},
      {"hot letter in Record", {keyDown(kbAltR), charDown('p')}, 1010},
      {"Alt+hot letter of an item", {keyDown(kbAltR), keyDown(altKey('V'))}, 1009},
      {"title letter then item letter", {keyDown(kbF10), charDown('r'), charDown('o')}, 1007},
      {"Alt+R from the open Stationery", {keyDown(kbAltS), keyDown(kbAltR), charDown('i')}, 1006},
      {"shortcut while open", {keyDown(kbAltS), keyDown(kbF2)}, 1006},
      {"wheel then Enter", {keyDown(kbAltS), mouseWheel(3, 4, 1), keyDown(kbEnter)}, 1003},
      {"click title, click item",
       {mouseDown(3, 0), mouseUp(3, 0), mouseDown(3, 4), mouseUp(3, 4)},
       1005},
      {"drag down to an item",
       {mouseDown(3, 0), mouseMove(3, 3), mouseMove(3, 5), mouseUp(3, 5)},
       1008},
      {"drag across titles into Record",
       {mouseDown(3, 0), mouseMove(14, 0), mouseMove(14, 3), mouseUp(14, 3)},
       1007},
      {"click after Alt+S", {keyDown(kbAltS), mouseDown(4, 8), mouseUp(4, 8)}, cmQuit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.play(c.events, [&] {
      EXPECT_EQ(s.bar->highlighted(), -1);
      // Compares whole screens, so a piece of box or shadow left behind fails the case.
      EXPECT_EQ(s.d.screen(), s.before);
    });
    EXPECT_EQ(s.chosen(), std::vector<Command>{c.expected});
  }
}

TEST(MenuBar, SeparatorsAndFramesChooseNothing) {
  Scene s;
  // Row 6 holds the separator, and column 0 of row 3 is the frame beside "Edit...". Neither click
  // may close the menu.
  s.play({keyDown(kbAltS), mouseDown(5, 6), mouseUp(5, 6), mouseDown(0, 3), mouseUp(0, 3)}, [&] {
    EXPECT_EQ(s.bar->highlighted(), 0);
    // Compares characters, not colours, so this does not check which item is selected.
    expectScreen(s.d, kMenuArea, kStationeryOpen);
  });
  EXPECT_TRUE(s.chosen().empty());
}

// Every way out of the menus leaves the screen as it was, and gives no command.
TEST(MenuBar, LeavingRestoresTheScreen) {
  struct Case {
    const char* name;
    std::vector<Event> events;
  };
  const Case cases[] = {
      {"F10 Esc", {keyDown(kbF10), keyDown(kbEsc)}},
      {"Alt+S Esc Esc", {keyDown(kbAltS), keyDown(kbEsc), keyDown(kbEsc)}},
      {"Alt+S F10", {keyDown(kbAltS), keyDown(kbF10)}},
      {"click outside", {keyDown(kbAltR), mouseDown(50, 12), mouseUp(50, 12)}},
      {"click the open title", {mouseDown(3, 0), mouseUp(3, 0), mouseDown(3, 0), mouseUp(3, 0)}},
      {"drag off and release",
       {mouseDown(3, 0), mouseMove(3, 4), mouseMove(50, 12), mouseUp(50, 12)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.play(c.events, [&] {
      EXPECT_EQ(s.bar->highlighted(), -1);
      // Text and attributes are compared separately, so a failure tells whether characters or
      // colours were left wrong.
      EXPECT_EQ(s.d.screen().toText(), s.before.toText());
      EXPECT_EQ(s.d.screen().toAttrs(), s.before.toAttrs());
    });
    EXPECT_TRUE(s.chosen().empty());
  }
}

TEST(MenuBar, FirstEscClosesTheMenuAndKeepsTheBar) {
  Scene s;
  s.play({keyDown(kbAltS), keyDown(kbEsc)}, [&] {
    EXPECT_EQ(s.bar->highlighted(), 0);
    EXPECT_EQ(s.attr(0, 0), entry(5));
    // Row 0 is left out because its title stays highlighted, which the lines above check.
    s.expectRowsAsBefore(1, 24);
  });
}

TEST(MenuBar, ShortcutKeysGiveCommandsFromAnywhere) {
  struct Case {
    KeyCode key;
    Command expected;
  };
  const Case cases[] = {{kbF9, 1008}, {kbF1, 1002}, {kbF2, 1006}, {kbF3, 1007}, {kbAltX, cmQuit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << keyDown(c.key));
    Scene s;
    s.play({keyDown(c.key)}, [&] { EXPECT_EQ(s.d.screen(), s.before); });
    // Uses the full list instead of chosen(), so a stray cmMenu would fail here as well.
    EXPECT_EQ(s.app.commands, std::vector<Command>{c.expected});
  }
}

TEST(MenuBar, ExecuteReturnsAndPostsTheChoice) {
  Scene s;
  s.push({keyDown(kbDown), keyDown(kbEnter)});
  // Called directly, without run(). Menu 1 opens with "In..." selected, so Down and Enter choose
  // "Out...", 1007. The same command must also be waiting as an event, which getEvent() fetches
  // below.
  EXPECT_EQ(s.bar->execute(1), 1007);
  Event e;
  ASSERT_TRUE(s.app.getEvent(e));
  EXPECT_TRUE(e.isCommand(1007)) << e;
  // The box has left the application again.
  EXPECT_EQ(s.app.children().back().get(), static_cast<View*>(s.bar));
  // With the script used up the menus end without a choice.
  EXPECT_EQ(s.bar->execute(0), 0);
  EXPECT_EQ(s.app.children().back().get(), static_cast<View*>(s.bar));
}

// A menu whose second item opens a submenu.
std::vector<MenuItem> fileMenu() {
  // "Two" has a shortcut although it sits one level down, so the tests can check that shortcuts
  // are found inside submenus.
  std::vector<MenuItem> more = {MenuItem::item("~O~ne", 2002),
                                MenuItem::item("~T~wo", 2003, ctrlFKey(2), "Ctrl+F2")};
  std::vector<MenuItem> file = {MenuItem::item("~N~ew", 2001),
                                MenuItem::sub("~M~ore", std::move(more)),
                                MenuItem::item("~Q~uit", cmQuit)};
  return {MenuItem::sub("~F~ile", std::move(file))};
}

TEST(Submenu, OpensToTheRightOfItsItem) {
  Scene s(fileMenu());
  s.push({keyDown(altKey('F')), keyDown(kbDown), keyDown(kbRight)});
  // Queued between two groups of keys, so the picture is taken with the submenu open, before the
  // last keys choose from it.
  s.d.then([&] {
    // "More" stays highlighted; "One" is selected.
    expectScreen(s.d, Rect{0, 0, 30, 8}, R"(
 File
┌─────────┐░░░░░░░░░░░░░░░░░░░
│ New     │┌──────────────┐░░░
│ More  ► ││ One          │░░░
│ Quit    ││ Two  Ctrl+F2 │░░░
└─────────┘└──────────────┘░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
)");
    // The submenu's first item is level with "More", so its frame starts one row higher, on row 2.
    // It covers the parent's shadow at the right, and along row 6 the two shadows join into one
    // strip from column 2 to 28.
    expectAttrs(s.d, Rect{0, 0, 30, 8}, R"(
sSssssnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnddddddddddddddddddd
nnhnnnnnnnnnnnnnnnnnnnnnnnnddd
nsSsssssssnnsSssssssssssssn##d
nnhnnnnnnnnnnhnnnnnnnnnnnnn##d
nnnnnnnnnnnnnnnnnnnnnnnnnnn##d
dd###########################d
dddddddddddddddddddddddddddddd
)",
                menuColours());
  });
  // Moves from "One" to "Two" and chooses it, giving 2003.
  s.push({keyDown(kbDown), keyDown(kbEnter)});
  s.app.run();
  EXPECT_EQ(s.chosen(), std::vector<Command>{2003});
}

TEST(Submenu, KeysAndMouseReachIt) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    Command expected;
  };
  // After Esc or Left the parent menu takes the keys again with "More" still selected: 'n' picks
  // "New", and Down then Enter reaches "Quit". In the mouse cases row 3 holds both "More" and
  // "One", so the column decides which is hit: 3 is in the parent, 14 in the submenu.
  const Case cases[] = {
      {"hot letters", {keyDown(altKey('F')), charDown('m'), charDown('t')}, 2003},
      {"Enter opens it",
       {keyDown(altKey('F')), keyDown(kbDown), keyDown(kbEnter), keyDown(kbEnter)},
       2002},
      {"Esc closes only the submenu",
       {keyDown(altKey('F')), charDown('m'), keyDown(kbEsc), charDown('n')},
       2001},
      {"Left closes only the submenu",
       {keyDown(altKey('F')), charDown('m'), keyDown(kbLeft), keyDown(kbDown), keyDown(kbEnter)},
       cmQuit},
      {"drag through", {mouseDown(2, 0), mouseMove(3, 3), mouseMove(14, 4), mouseUp(14, 4)}, 2003},
      {"click item, click sub item",
       {mouseDown(2, 0), mouseUp(2, 0), mouseDown(3, 3), mouseUp(3, 3), mouseDown(14, 3),
        mouseUp(14, 3)},
       2002},
      {"shortcut inside a submenu", {keyDown(ctrlFKey(2))}, 2003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s(fileMenu());
    // Both boxes must be gone, whichever level the choice came from.
    s.play(c.events, [&] { EXPECT_EQ(s.d.screen(), s.before); });
    EXPECT_EQ(s.chosen(), std::vector<Command>{c.expected});
  }
}

}  // namespace
}  // namespace tui
