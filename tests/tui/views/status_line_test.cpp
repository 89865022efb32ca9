// The status line on the bottom row: its drawing, its keys and its mouse clicks, through
// a whole application on a headless screen.

#include "tui/views/status_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/recording_app.h"
#include "support/screen_compare.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/standard_palettes.h"

namespace tui {
namespace {

// A focused view on the desktop that records the keys it is given.
class KeyProbe : public View {
 public:
  // Without ofSelectable the view could not take the focus, and keys the status line passes on
  // would not reach it.
  explicit KeyProbe(const Rect& r) : View(r) { options |= ofSelectable; }
  void draw(Canvas&) override {}
  void handleEvent(Event& e) override {
    // The event is recorded but not cleared, so the probe does not use up the key.
    if (e.isKey()) keys.push_back(e.key);
  }
  std::vector<KeyCode> keys;
};

// The program's status line.
std::vector<StatusItem> programItems() {
  // Items with an empty text take no room on the line but their keys still work. The bar has
  // neither key nor command and only separates; the last item has a command without a key, so it
  // answers to the mouse alone.
  return {
      {"", kbF5, cmZoom},
      {"", kbF6, cmNext},
      {"~Alt+F3~ Close", kbAltF3, cmClose},
      {"~Alt+X~ Exit", kbAltX, cmQuit},
      {"~F10~ Menu", kbF10, cmMenu},
      {"\xB3", kbNoKey, 0},
      {"Quelbrix", kbNoKey, 1002},
  };
}

struct Scene {
  explicit Scene(int width = 80) : d(width, 25), app(d) {
    auto s = std::make_unique<StatusLine>(Rect{0, 24, width, 25},
                                          std::vector<StatusDef>{{0, 0xFFFF, programItems()}});
    app.setStatusLine(std::move(s));
    // The application owns the line from here on; this pointer is for looking at it.
    line = app.statusLine();
    probe = app.desktop()->insert(std::make_unique<KeyProbe>(Rect{0, 0, 1, 1}));
  }
  Attr attr(int x) const { return d.screen().at(x, 24).attr; }

  // Declared before the application, which is built on it and has to be destroyed first.
  HeadlessDriver d;
  RecordingApp app;
  StatusLine* line = nullptr;
  KeyProbe* probe = nullptr;
};

Attr entry(int k) {
  // Palette entries count from 1 and the string from 0, so entry 2 is the byte at index 1.
  return static_cast<Attr>(standardPalette(PaletteKind::Color)[k - 1]);
}

// The letters of the line's colours: n normal, h the key names, s a pressed item, S its key.
AttrLegend lineColours() {
  return {{'n', entry(2)}, {'h', entry(4)}, {'s', entry(5)}, {'S', entry(7)}};
}

// The bottom row across its first 50 columns (the rest is blank, in the normal colour).
constexpr Rect kLineStart{0, 24, 50, 25};

TEST(StatusLine, DrawsItemsWithTheirKeysHighlighted) {
  Scene s;
  s.d.then([&] {
    // A text item has a blank on each side that belongs to it: Close takes columns 0 to 13, Exit
    // 14 to 25, Menu 26 to 35. The bar has no blanks and takes column 36 alone, and the last item
    // takes 37 to 46.
    expectScreen(s.d, Rows{24, 25}, " Alt+F3 Close  Alt+X Exit  F10 Menu │ Quelbrix");
    expectAttrs(s.d, Rect{0, 24, 80, 25},
                "nhhhhhhnnnnnnnnhhhhhnnnnnnnhhhnnnnnnnnnnnnnnnn" + std::string(34, 'n'),
                lineColours());
  });
  s.app.run();
}

TEST(StatusLine, LeavesOutItemsThatDoNotFit) {
  // The first two items end at column 25. Menu would need columns 26 to 35 of a line that ends at
  // 29, so it is left out whole, and the narrower bar after it does not move into the gap.
  Scene s(30);
  s.d.then([&] {
    expectScreen(s.d, Rows{24, 25}, " Alt+F3 Close  Alt+X Exit");
    EXPECT_EQ(s.line->itemAt(27), nullptr);
  });
  s.app.run();
}

TEST(StatusLine, ItemAtFindsTheDrawnItem) {
  Scene s;
  // The columns are the first and last of each item, blanks included, then those past the last
  // item and one left of the line.
  struct Case {
    int x;
    const char* text;  // nullptr: no item
  } cases[] = {{0, "~Alt+F3~ Close"}, {13, "~Alt+F3~ Close"}, {14, "~Alt+X~ Exit"},
               {25, "~Alt+X~ Exit"},  {26, "~F10~ Menu"},     {35, "~F10~ Menu"},
               {36, "\xB3"},          {37, "Quelbrix"},       {46, "Quelbrix"},
               {47, nullptr},         {79, nullptr},          {-1, nullptr}};
  for (const Case& c : cases) {
    const StatusItem* item = s.line->itemAt(c.x);
    std::string got = item ? item->text : "(none)";
    EXPECT_EQ(got, c.text ? c.text : "(none)") << "column " << c.x;
  }
}

// A key of an item becomes its command and goes no further, shown or not.
TEST(StatusLine, KeysGiveTheirItemsCommands) {
  struct Case {
    KeyCode key;
    Command expected;
  } cases[] = {
      {kbF5, cmZoom}, {kbF6, cmNext}, {kbAltF3, cmClose}, {kbAltX, cmQuit}, {kbF10, cmMenu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << keyDown(c.key));
    // A new scene for each key, so that commands recorded for one case, and the quit of Alt+X, do
    // not carry over into the next.
    Scene s;
    s.d.push(keyDown(c.key));
    s.app.run();
    EXPECT_EQ(s.app.commands, std::vector<Command>{c.expected});
    // The probe has the focus, so an empty list shows that the line took the key before the
    // focused view saw it.
    EXPECT_TRUE(s.probe->keys.empty());
  }
}

TEST(StatusLine, OtherKeysPassToTheFocusedView) {
  Scene s;
  // Neither key belongs to an item of the line, so both arrive at the probe, in order.
  s.d.push({keyDown(kbF2), charDown('q')});
  s.app.run();
  EXPECT_TRUE(s.app.commands.empty());
  EXPECT_EQ(s.probe->keys, (std::vector<KeyCode>{kbF2, charKey('q')}));
}

TEST(StatusLine, ClickGivesTheItemsCommand) {
  struct Case {
    int x;
    // Columns 37 and 46 are the blanks around the last item and count as part of it; 36 is the
    // bar, whose command 0 is not sent.
    std::vector<Command> expected;
  } cases[] = {{1, {cmClose}}, {20, {cmQuit}}, {30, {cmMenu}}, {36, {}},
               {37, {1002}},   {46, {1002}},   {47, {}},       {70, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.x);
    Scene s;
    s.d.push({mouseDown(c.x, 24), mouseUp(c.x, 24)});
    s.app.run();
    EXPECT_EQ(s.app.commands, c.expected);
  }
}

TEST(StatusLine, PressedItemIsHighlightedWhileTheButtonIsHeld) {
  Scene s;
  // The check is queued between the press and the release, so it sees the line while the button is
  // still down.
  s.d.push(mouseDown(40, 24)).then([&] {
    EXPECT_EQ(s.line->pressed(), s.line->itemAt(40));
    // The ten highlighted columns, 37 to 46, are the whole item with its blanks. It has no key
    // name, so the colour S does not appear.
    expectAttrs(s.d, kLineStart, "nhhhhhhnnnnnnnnhhhhhnnnnnnnhhhnnnnnnnssssssssssnnn",
                lineColours());
  });
  // Moving onto another item moves the highlight, hot part included.
  s.d.push(mouseMove(3, 24)).then([&] {
    expectAttrs(s.d, kLineStart, "sSSSSSSsssssssnhhhhhnnnnnnnhhhnnnnnnnnnnnnnnnnnnnn",
                lineColours());
  });
  s.d.push(mouseUp(3, 24)).then([&] {
    EXPECT_EQ(s.line->pressed(), nullptr);
    expectAttrs(s.d, kLineStart, "nhhhhhhnnnnnnnnhhhhhnnnnnnnhhhnnnnnnnnnnnnnnnnnnnn",
                lineColours());
  });
  s.app.run();
  // The item under the release decides, not the one under the press: pressed at 40, released at 3,
  // it gives cmClose and no 1002.
  EXPECT_EQ(s.app.commands, std::vector<Command>{cmClose});
}

TEST(StatusLine, ReleasingOffTheItemsGivesNothing) {
  struct Case {
    const char* name;
    // The last case ends on an item but gives nothing, because the press began on the bar: a press
    // has to start on an item with a command before moving to another one counts.
    std::vector<Event> events;
  } cases[] = {
      {"released above the line", {mouseDown(40, 24), mouseMove(40, 10), mouseUp(40, 10)}},
      {"released on the separator", {mouseDown(40, 24), mouseUp(36, 24)}},
      {"pressed on the separator", {mouseDown(36, 24), mouseMove(40, 24), mouseUp(40, 24)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    for (const Event& e : c.events) s.d.push(e);
    s.d.then([&] {
      EXPECT_EQ(s.line->pressed(), nullptr);
      // Column 40 was highlighted during the first two cases, so its normal colour shows that the
      // line was drawn again after the release.
      EXPECT_EQ(s.attr(40), entry(2));
    });
    s.app.run();
    EXPECT_TRUE(s.app.commands.empty());
  }
}

TEST(StatusLine, ChoosesTheDefinitionOfTheHelpContext) {
  HeadlessDriver d(80, 25);
  RecordingApp app(d);
  // The ranges of help contexts include both ends: 9 still belongs to the first definition and 10
  // to the second.
  app.setStatusLine(std::make_unique<StatusLine>(
      Rect{0, 24, 80, 25}, std::vector<StatusDef>{{0, 9, {{"~F2~ Low", kbF2, 2001}}},
                                                  {10, 0xFFFF, {{"~F3~ High", kbF3, 2002}}}}));
  StatusLine* line = app.statusLine();
  d.then([&] { expectScreen(d, Rows{24, 25}, " F2 Low"); });
  // Queued after the first check and before the keys, so that both keys meet the second
  // definition.
  d.then([&] { line->setHelpCtx(10); });
  d.push(keyDown(kbF2)).push(keyDown(kbF3)).then([&] {
    expectScreen(d, Rows{24, 25}, " F3 High");
  });
  app.run();
  // F2 gives no 2001, because the keys of a definition that is not showing are not looked at. This
  // differs from an item with an empty text, whose key works while its definition is the chosen
  // one.
  EXPECT_EQ(app.commands, std::vector<Command>{2002});
}

}  // namespace
}  // namespace tui
