// The framework's core: colour-table chain, focus and Tab order, modal loops, windows on
// the desktop, static text and the message box.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/screen_compare.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"
#include "tui/views/message_box.h"
#include "tui/views/standard_palettes.h"
#include "tui/views/static_text.h"
#include "tui/views/window.h"

namespace tui {
namespace {

// A view that paints itself in one colour index and records what it was given.
class Swatch : public View {
 public:
  Swatch(const Rect& r, std::uint8_t index, std::string table = {})
      : View(r), index_(index), table_(std::move(table)) {
    options |= ofSelectable;
  }
  void draw(Canvas& c) override { c.fill(extent(), 'x', color(index_)); }
  std::string_view palette() const override { return table_; }
  void handleEvent(Event& e) override {
    if (e.isKey()) keys.push_back(e.key);
  }
  std::vector<KeyCode> keys;

 private:
  std::uint8_t index_;
  std::string table_;
};

std::string paletteWith(std::initializer_list<std::pair<int, int>> entries, size_t length = 127) {
  std::string p(length, '\x07');
  for (auto [i, v] : entries) p[i - 1] = static_cast<char>(v);
  return p;
}

TEST(ColorChain, MapsThroughEveryOwnerToTheApplicationPalette) {
  HeadlessDriver d;
  Application app(d);
  app.setAppPalette(paletteWith({{8, 0x1F}, {13, 0x1E}, {32, 0x70}, {37, 0x2A}}));
  auto* w = app.desktop()->insert(std::make_unique<Window>(Rect{0, 0, 20, 8}, "w", 0));
  auto* inWindow = w->insert(std::make_unique<Swatch>(Rect{1, 1, 3, 2}, 6));
  auto* d2 = app.desktop()->insert(std::make_unique<Dialog>(Rect{0, 0, 20, 8}, "d"));
  // A control with a table of its own: its 1 is the dialog's 6, the application's 37.
  auto* inDialog = d2->insert(std::make_unique<Swatch>(Rect{1, 1, 3, 2}, 1, "\x06"));
  EXPECT_EQ(inWindow->color(6), 0x1E);  // blue window entry 6 = application 13
  EXPECT_EQ(inWindow->color(1), 0x1F);
  EXPECT_EQ(inDialog->color(1), 0x2A);
  EXPECT_EQ(inDialog->color(2), kErrorAttr);  // beyond the control's own table
}

TEST(ColorChain, ShortPaletteAndZeroEntriesGiveTheErrorAttribute) {
  HeadlessDriver d;
  Application app(d);
  auto* w = app.desktop()->insert(std::make_unique<Window>(Rect{0, 0, 20, 8}, "w", 0));
  auto* s = w->insert(std::make_unique<Swatch>(Rect{1, 1, 3, 2}, 6));
  app.setAppPalette(paletteWith({{13, 0}}));
  EXPECT_EQ(s->color(6), kErrorAttr);  // entry 13 holds 0
  app.setAppPalette(std::string(20, '\x11'));
  EXPECT_EQ(s->color(6), 0x11);  // entry 13 within a 20-byte palette
  auto* dl = app.desktop()->insert(std::make_unique<Dialog>(Rect{0, 0, 20, 8}, "d"));
  auto* ds = dl->insert(std::make_unique<Swatch>(Rect{1, 1, 3, 2}, 6));
  EXPECT_EQ(ds->color(6), kErrorAttr);  // dialog entry 37 lies beyond 20
  app.setAppPalette("");
  EXPECT_EQ(s->color(6), kErrorAttr);
  app.drawScreen();
  EXPECT_EQ(d.screen().at(0, 5).attr, kErrorAttr);  // even the desktop
}

TEST(ColorChain, StandardPalettesHave127NonZeroEntries) {
  for (auto k : {PaletteKind::Color, PaletteKind::BlackWhite, PaletteKind::Monochrome}) {
    auto p = standardPalette(k);
    ASSERT_EQ(p.size(), 127u);
    for (size_t i = 0; i < p.size(); ++i) EXPECT_NE(p[i], 0) << "entry " << i + 1;
  }
  EXPECT_EQ(static_cast<unsigned char>(standardPalette(PaletteKind::Color)[12]), 0x1E);
}

TEST(Focus, FirstSelectableTakesFocusAndTabFollowsInsertionOrder) {
  HeadlessDriver d;
  Application app(d);
  auto dlg = std::make_unique<Dialog>(Rect{0, 0, 30, 10}, "t");
  dlg->insert(std::make_unique<StaticText>(Rect{1, 1, 5, 2}, "x"));  // not selectable
  auto* a = dlg->insert(std::make_unique<Swatch>(Rect{1, 2, 3, 3}, 1));
  auto* b = dlg->insert(std::make_unique<Swatch>(Rect{1, 3, 3, 4}, 1));
  auto* c = dlg->insert(std::make_unique<Swatch>(Rect{1, 4, 3, 5}, 1));
  std::vector<View*> seen;
  Dialog* dp = dlg.get();
  auto note = [&] { seen.push_back(dp->current()); };
  d.then(note).push(keyDown(kbTab)).then(note).push(keyDown(kbTab)).then(note);
  d.push(keyDown(kbTab)).then(note).push(keyDown(kbShiftTab)).then(note);
  d.push(charDown('q')).then([&] {
    EXPECT_EQ(c->keys.back(), charKey('q'));  // keys go to the focused view
    EXPECT_TRUE(a->keys.empty() || a->keys.back() != charKey('q'));
  });
  d.push(keyDown(kbEsc));
  EXPECT_EQ(app.executeDialog(std::move(dlg)), cmCancel);
  EXPECT_EQ(seen, (std::vector<View*>{a, b, c, a, c}));
}

TEST(ModalLoop, ButtonsEnterAndEscEndTheDialog) {
  struct Case {
    std::vector<Event> events;
    Command expected;
  } cases[] = {
      {{keyDown(kbEnter)}, cmOK},  // default button
      {{keyDown(kbEsc)}, cmCancel},
      {{keyDown(kbTab), keyDown(kbEnter)}, cmCancel},    // Enter on the focused button
      {{keyDown(altKey('c'))}, cmCancel},                // Alt+hot letter
      {{charDown('o')}, cmOK},                           // plain hot letter, nothing uses it
      {{mouseDown(30, 12), mouseUp(30, 12)}, cmCancel},  // a click on Cancel
      {{}, cmCancel},                                    // the script runs out
  };
  for (auto& cs : cases) {
    HeadlessDriver d;
    Application app(d);
    auto dlg = std::make_unique<Dialog>(Rect{0, 0, 40, 9}, "t");
    dlg->options |= ofCentered;
    dlg->insert(std::make_unique<Button>(Rect{10, 5, 20, 7}, "~O~K", cmOK, bfDefault));
    dlg->insert(std::make_unique<Button>(Rect{24, 5, 34, 7}, "~C~ancel", cmCancel, bfNormal));
    for (auto& e : cs.events) d.push(e);
    // The dialog sits at (20, 7) on the desktop, which starts on row 1.
    EXPECT_EQ(app.executeDialog(std::move(dlg)), cs.expected) << cs.events.size();
  }
}

TEST(ModalLoop, ReadBackSeesTheDialogInPlaceAndGivesTheResult) {
  HeadlessDriver d;
  Application app(d);
  auto dlg = std::make_unique<Dialog>(Rect{0, 0, 40, 9}, "t");
  dlg->insert(std::make_unique<Button>(Rect{10, 5, 20, 7}, "~O~K", cmOK, bfDefault));
  Dialog* shown = dlg.get();
  int calls = 0;
  d.push(keyDown(kbEnter));
  const Command result = app.executeDialog(std::move(dlg), [&](Dialog& read, Command c) {
    ++calls;
    EXPECT_EQ(&read, shown);
    EXPECT_EQ(c, cmOK);
    EXPECT_EQ(app.desktop()->children().back().get(), shown) << "still on the desktop";
    return cmNo;  // what the reader makes of it
  });
  EXPECT_EQ(result, cmNo);
  EXPECT_EQ(calls, 1);
  for (const auto& v : app.desktop()->children()) EXPECT_NE(v.get(), shown) << "destroyed";
  // Without a desktop nothing runs and nothing is read.
  app.closeViews();
  calls = 0;
  d.push(keyDown(kbEnter));
  EXPECT_EQ(app.executeDialog(std::make_unique<Dialog>(Rect{0, 0, 40, 9}, "t"),
                              [&](Dialog&, Command c) {
                                ++calls;
                                return c;
                              }),
            cmCancel);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(d.scriptDone());
}

TEST(ModalLoop, ValidityQueryCanRefuseTheEnd) {
  struct Picky : Dialog {
    using Dialog::Dialog;
    int asked = 0;
    bool valid(Command c) override { return c == cmOK && ++asked > 1; }
  };
  HeadlessDriver d;
  Application app(d);
  auto dlg = std::make_unique<Picky>(Rect{0, 0, 20, 6}, "p");
  Picky* p = dlg.get();
  app.desktop()->insert(std::move(dlg));
  d.push(command(cmOK)).push(command(cmOK));
  EXPECT_EQ(app.execView(p), cmOK);
  EXPECT_EQ(p->asked, 2);
}

TEST(Windows, ZoomNextAndCloseOnTheDesktop) {
  HeadlessDriver d;
  Application app(d);
  Desktop* desk = app.desktop();
  auto* w1 = desk->insert(std::make_unique<Window>(Rect{2, 2, 30, 12}, "One", 0));
  auto* w2 = desk->insert(std::make_unique<Window>(Rect{10, 5, 40, 15}, "Two", 0));
  EXPECT_EQ(desk->activeWindow(), w2);
  d.push(command(cmZoom)).then([&] { EXPECT_EQ(w2->bounds(), (Rect{0, 0, 80, 23})); });
  d.push(command(cmZoom)).then([&] { EXPECT_EQ(w2->bounds(), (Rect{10, 5, 40, 15})); });
  d.push(command(cmNext)).then([&] { EXPECT_EQ(desk->activeWindow(), w1); });
  d.push(command(cmNext)).then([&] { EXPECT_EQ(desk->activeWindow(), w2); });
  d.push(command(cmClose)).then([&] {
    EXPECT_EQ(desk->activeWindow(), w1);
    EXPECT_EQ(desk->children().size(), 2u);  // background and the first window
  });
  app.run();
}

TEST(Windows, MouseMovesByTitleResizesByCornerAndUsesIcons) {
  HeadlessDriver d;
  Application app(d);
  auto* w = app.desktop()->insert(std::make_unique<Window>(Rect{2, 2, 30, 12}, "W", 0));
  // Screen row = desktop row + 1. Drag the title from (10, 3) to (15, 6).
  d.push({mouseDown(10, 3), mouseMove(15, 6), mouseUp(15, 6)});
  d.then([&] { EXPECT_EQ(w->bounds(), (Rect{7, 5, 35, 15})); });
  // The lower right corner is at screen (34, 15): drag it to (44, 19).
  d.push({mouseDown(34, 15), mouseMove(44, 19), mouseUp(44, 19)});
  d.then([&] { EXPECT_EQ(w->bounds(), (Rect{7, 5, 45, 19})); });
  // Resizing stops at the smallest size.
  d.push({mouseDown(44, 19), mouseMove(0, 0), mouseUp(0, 0)});
  d.then([&] { EXPECT_EQ(w->size(), (Point{16, 6})); });
  // The zoom icon is at columns width-5 .. width-3 of the title row.
  d.then([&] {
    Point z = w->makeGlobal({w->width() - 4, 0});
    app.putEvent(mouseDown(z.x, z.y));
  });
  d.push(mouseUp(0, 0)).then([&] { EXPECT_TRUE(w->zoomed()); });
  d.push(mouseDown(3, 1)).then([&] { EXPECT_EQ(app.desktop()->activeWindow(), nullptr); });
  app.run();
}

TEST(Windows, ResizedScreenKeepsZoomedWindowsFullAndOthersReachable) {
  HeadlessDriver d;
  Application app(d);
  auto* zoomed = app.desktop()->insert(std::make_unique<Window>(Rect{0, 0, 20, 8}, "Z", 0));
  zoomed->zoom();
  auto* far = app.desktop()->insert(std::make_unique<Window>(Rect{60, 15, 80, 23}, "F", 0));
  d.resizeTo(50, 15).then([&] {
    // A row above the status line says that the screen is too small.
    EXPECT_EQ(app.desktop()->size(), (Point{50, 12}));
    EXPECT_EQ(zoomed->bounds(), (Rect{0, 0, 50, 12}));
    EXPECT_EQ(far->bounds(), (Rect{30, 4, 50, 12}));
    EXPECT_EQ(d.screen().width(), 50);
  });
  app.run();
}

TEST(StaticTextLayout, WrapsBreaksAndCentres) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> rows;
  } cases[] = {
      {"one two three", 8, {"one two", "three"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"\rA\r\r\x03"
       "ab",
       6,
       {"", "A", "", "  ab"}},
      // A path breaks after a "/", never inside a name; a name longer than a row is cut.
      {"\x03"
       "File: /a/very/long/path/name x",
       10,
       {"  File:", " /a/very/", "long/path/", "  name x"}},
      {"/tmp/QUELBX.DAT", 12, {"/tmp/", "QUELBX.DAT"}},
      {"/averylongname", 5, {"/aver", "ylong", "name"}},
      {"a   b", 2, {"a", "b"}},
  };
  for (auto& c : cases) EXPECT_EQ(StaticText::layout(c.text, c.width, false), c.rows) << c.text;
  // Shown literally, 13 and 3 are characters like any other.
  EXPECT_EQ(StaticText::layout("a\rb\x03", 10, true), std::vector<std::string>{"a\rb\x03"});
}

TEST(MessageBoxTest, CentredFortyByNineWithLiteralWrappedText) {
  HeadlessDriver d;
  Application app(d);
  std::string text = "Are you sure want to delete %s \x03 and a rather long description?";
  // 40 x 9 centred on the 80 x 23 desktop: columns 20..59, rows 1+7 .. 1+15. The text is
  // shown literally (byte 3 is a heart, not a centring mark) and wraps at blanks.
  constexpr Rect box{20, 8, 60, 17};
  d.then([&] {
    expectScreen(d, box, R"(
╔═[■]══════════ Confirm ═══════════════╗
║                                      ║
║  Are you sure want to delete %s ♥    ║
║  and a rather long description?      ║
║                                      ║
║                                      ║
║        ►  Yes  ◄▄     No    ▄        ║
║         ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀        ║
╚══════════════════════════════════════╝
)");
  });
  d.push(charDown('n'));
  EXPECT_EQ(messageBox(app, text, MessageKind::Confirm), cmNo);
  d.push(keyDown(kbEsc));
  EXPECT_EQ(messageBox(app, "x", MessageKind::Confirm), cmCancel);
  d.then([&] {
    expectScreen(d, box, R"(
╔═[■]═══════════ Error ════════════════╗
║                                      ║
║  Error reading database file         ║
║                                      ║
║                                      ║
║                                      ║
║              ►  OK   ◄▄              ║
║               ▀▀▀▀▀▀▀▀▀              ║
╚══════════════════════════════════════╝
)");
  });
  d.push(keyDown(kbEnter));
  EXPECT_EQ(messageBox(app, "Error reading database file", MessageKind::Error), cmOK);
}

// A headless driver that records how long each wait for an event could take.
class TimedDriver : public HeadlessDriver {
 public:
  Event nextEvent(int timeoutMs) override {
    waits.push_back(timeoutMs);
    return HeadlessDriver::nextEvent(timeoutMs);
  }
  std::vector<int> waits;
};

// A view with `work` steps of background work, which then looks again every `every` ms.
class Worker : public View {
 public:
  Worker(int work, int every) : View({0, 0, 1, 1}), slices(work), everyMs(every) {}
  void draw(Canvas&) override {}
  void handleEvent(Event& e) override {
    if (e.type != EventType::Broadcast || e.command != cmIdle) return;
    ++calls;
    auto* request = static_cast<IdleRequest*>(e.info);
    if (slices > 0) {
      --slices;
      request->within(0);
    } else if (everyMs >= 0) {
      request->within(everyMs);
    }
  }
  int slices, everyMs, calls = 0;
};

TEST(IdleTime, ComesOnlyWhenNoEventWaitsAndWaitsAsLongAsTheViewsAsk) {
  TimedDriver d;
  Application app(d);
  auto* w = app.desktop()->insert(std::make_unique<Window>(Rect{0, 0, 20, 8}, "W", 0));
  auto* busy = w->insert(std::make_unique<Worker>(3, 500));
  auto* watcher = w->insert(std::make_unique<Worker>(0, 200));
  d.push(keyDown(kbDown)).idle().idle().idle().idle();
  app.run();
  EXPECT_EQ(busy->calls, 4);
  EXPECT_EQ(watcher->calls, 4);
  EXPECT_EQ(busy->slices, 0);
  // The first look at the input never waits; the work left asks for none either; then the
  // shorter of the two periods.
  EXPECT_EQ(d.waits, (std::vector<int>{0, 0, 0, 0, 0, 200}));

  // No view asks: the program waits for the next event as long as it takes.
  busy->everyMs = watcher->everyMs = -1;
  EXPECT_EQ(app.idle(), -1);
}

TEST(IdleTime, WorkSeesAWaitingEventWhichStillComesAfterwards) {
  // A view whose idle work asks, as a slice of work does between its steps, whether the user
  // has done something meanwhile.
  struct Polite : View {
    Polite() : View({0, 0, 1, 1}) { options |= ofSelectable; }
    void draw(Canvas&) override {}
    void handleEvent(Event& e) override {
      if (e.type == EventType::Broadcast && e.command == cmIdle)
        seen.push_back(static_cast<IdleRequest*>(e.info)->eventWaiting() ? "waiting" : "none");
      else if (e.isKey())
        seen.push_back("key");
    }
    std::vector<std::string> seen;
  };
  HeadlessDriver d;
  Application app(d);
  auto* w = app.desktop()->insert(std::make_unique<Window>(Rect{0, 0, 20, 8}, "W", 0));
  auto* polite = w->insert(std::make_unique<Polite>());
  d.idle().push(keyDown(kbDown));
  app.run();
  EXPECT_EQ(polite->seen, (std::vector<std::string>{"waiting", "key"}));
}

TEST(IdleTime, ReachesTheViewsUnderAModalDialog) {
  HeadlessDriver d;
  Application app(d);
  auto* w = app.desktop()->insert(std::make_unique<Window>(Rect{0, 0, 20, 8}, "W", 0));
  auto* under = w->insert(std::make_unique<Worker>(0, 100));
  d.idle().push(keyDown(kbEsc));
  EXPECT_EQ(app.executeDialog(std::make_unique<Dialog>(Rect{0, 0, 20, 6}, "d")), cmCancel);
  EXPECT_EQ(under->calls, 1);
}

}  // namespace
}  // namespace tui
