// The item picker: the list on screen, the find step from every control, the choice with OK,
// Enter, hot letters and the mouse, five-digit record numbers and the empty register.

#include "dialogs/item_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "stock/stock_file.h"
#include "support/screen_compare.h"
#include "tui/views/button.h"
#include "tui/views/desktop.h"
#include "tui/views/input_line.h"

namespace qb::test {
namespace {

using tui::keyDown;

// The 75 x 22 dialog centred on the 80 x 23 desktop: columns 2..76, screen rows 1..22. The
// list box covers columns 5..71 of rows 4..14 and draws its lines from column 6; the heading
// stands on row 3 from column 5.
constexpr tui::Rect Box{2, 1, 77, 23};
// Where the text of a list line starts on screen, one column inside the list box.
constexpr int LineX = 6;
constexpr tui::Rect ListRows{5, 4, 72, 9};  // the first five rows of the list
constexpr int FirstRow = 4;

// A test first writes the register, then queues its script, then calls PickItem, which opens the
// picker and returns after it has closed. The helpers below look the picker up anew each time,
// because it exists only during that call.
class ItemPickerTest : public DialogTest {
 protected:
  // Records 1 Pencil, 2 Paper, 3 Pen, 4 eraser: listed Paper, Pen, Pencil, eraser.
  void MakeStationery() {
    // Record numbers follow this order, from 1, while the list is sorted by character code, so
    // "eraser" comes after the capitals. The differing log names tell which record a choice came
    // from.
    MakeRegister({MakeRecord("AAAAAAAA.LOG", "Pencil", 12), MakeRecord("BBBBBBBB.LOG", "Paper", -5),
                  MakeRecord("CCCCCCCC.LOG", "Pen", 300), MakeRecord("DDDDDDDD.LOG", "eraser", 0)});
  }
  // Gives a pointer the desktop still owns; it must not be kept beyond the script step that asked
  // for it.
  ItemPickerDialog* picker() const {
    for (const auto& v : app.desktop()->children())
      if (auto* p = dynamic_cast<ItemPickerDialog*>(v.get())) return p;
    // No picker is open: before it appears, after it has closed, or when an error box came up in
    // its place. Tests rely on this null.
    return nullptr;
  }
  // Runs `f` on the open picker (failing when there is none).
  void check(std::function<void(ItemPickerDialog&)> f) {
    // `f` is copied into the step, since the step runs long after check() has returned. What `f`
    // itself captures by reference must live until PickItem returns.
    driver.then([this, f] {
      ItemPickerDialog* p = picker();
      // ASSERT_NE leaves only this callback, which is enough to keep `f` from being called on a
      // null picker.
      ASSERT_NE(p, nullptr);
      f(*p);
    });
  }
  // -1 matches no line, so a missing picker fails the comparison instead of crashing the test.
  int focusedLine() const { return picker() ? picker()->listBox().focusedItem() : -1; }
};

// The list opens with its first line focused and the scroll bar's thumb at the top. A negative
// quantity is right-aligned like the others.
TEST_F(ItemPickerTest, ShowsHeadingAndSortedLines) {
  MakeStationery();
  check([&](ItemPickerDialog&) {
    expectScreen(driver, Box, R"(
╔═[■]════════════════════════ Stationery List ════════════════════════════╗
║                                                                         ║
║  Description                                               Quantity     ║
║   Paper                                                          -5 ▲   ║
║   Pen                                                           300 ■   ║
║   Pencil                                                         12 ▒   ║
║   eraser                                                          0 ▒   ║
║                                                                     ▒   ║
║                                                                     ▒   ║
║                                                                     ▒   ║
║                                                                     ▒   ║
║                                                                     ▒   ║
║                                                                     ▒   ║
║                                                                     ▼   ║
║                                                                         ║
║  Find (case-sensitive)                                                  ║
║  Filter (any words)                                   4 of 4            ║
║  Press <F> to search; <Enter> to select; <Esc> to cancel                ║
║  Press <Alt+L> to filter by any words                                   ║
║                                                    OK    ▄  Cancel  ▄   ║
║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║
╚═════════════════════════════════════════════════════════════════════════╝
)");
    EXPECT_EQ(focusedLine(), 0);
  });
  driver.push(keyDown(tui::kbEsc));
  // 0 stands for no choice; record numbers start at 1.
  EXPECT_EQ(PickItem(app), 0);
  EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(ItemPickerTest, FindMovesTheFocusAsTheKeyIsTyped) {
  MakeStationery();
  // The list has the focus at the start; one Tab leads to the find line.
  driver.push(keyDown(tui::kbTab));
  // Queues the comparison as a script step between the keys. `line` is captured by value because
  // the parameter is gone by the time the step runs.
  auto expectFocus = [&](int line) {
    check([&, line](ItemPickerDialog&) { EXPECT_EQ(focusedLine(), line); });
  };
  driver.type("Pen");
  expectFocus(1);
  check([&](ItemPickerDialog&) {
    expectScreen(driver, Box, R"(
╔═[■]════════════════════════ Stationery List ════════════════════════════╗
║                                                                         ║
║  Description                                               Quantity     ║
║   Paper                                                          -5 ▲   ║
║   Pen                                                           300 ▒   ║
║   Pencil                                                         12 ▒   ║
║   eraser                                                          0 ▒   ║
║                                                                     ■   ║
║                                                                     ▒   ║
║                                                                     ▒   ║
║                                                                     ▒   ║
║                                                                     ▒   ║
║                                                                     ▒   ║
║                                                                     ▼   ║
║                                                                         ║
║  Find (case-sensitive)   Pen                                            ║
║  Filter (any words)                                   4 of 4            ║
║  Press <F> to search; <Enter> to select; <Esc> to cancel                ║
║  Press <Alt+L> to filter by any words                                   ║
║                                                    OK    ▄  Cancel  ▄   ║
║                                                  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║
╚═════════════════════════════════════════════════════════════════════════╝
)");
  });
  check([](ItemPickerDialog& p) { EXPECT_EQ(p.findLine().data(), "Pen"); });
  driver.type("s");
  expectFocus(3);  // eraser: "Pens" sorts after Pencil, before lower case
  driver.push(keyDown(tui::kbBack));
  expectFocus(1);
  driver.push(keyDown(tui::kbEnter));
  const PickedItem picked = PickStockItem(app);
  EXPECT_EQ(picked.number, 3);
  EXPECT_EQ(picked.logName, "CCCCCCCC.LOG") << "the log name of the line chosen";
}

// The results are record numbers, not line numbers: Paper is 2, Pen 3, Pencil 1 and eraser 4,
// while 0 means the picker was left without a choice.
TEST_F(ItemPickerTest, ChoicesByKey) {
  struct Case {
    std::string name;
    std::vector<tui::Event> events;
    std::uint16_t result;
  };
  const std::vector<tui::Event> tab = {keyDown(tui::kbTab)}, enter = {keyDown(tui::kbEnter)};
  // Letters typed in the list are looked up one at a time, not as a word. In "PeO", P goes to
  // Paper, e to eraser and O back to Paper, then presses OK, hence 2; a search for "PeO" as a
  // whole would have given Pen, 3. A small o sorts after eraser, so OK takes that last line, 4.
  // Backspace or Delete with nothing typed searches for the empty text, which brings the focus
  // from the last line back to the first.
  const std::vector<Case> cases = {
      {"Enter at once: the first line", enter, 2},
      // Every line sorts before "p": the focus lies beyond the last line; OK takes the last.
      {"lower-case p then OK", Joined({tab, Typed("p"), enter}), 4},
      {"Down twice", Joined({{keyDown(tui::kbDown), keyDown(tui::kbDown)}, enter}), 1},
      {"Backspace on an empty find line",
       Joined({{keyDown(tui::kbEnd), keyDown(tui::kbBack)}, enter}), 2},
      {"Delete on an empty find line", Joined({{keyDown(tui::kbEnd), keyDown(tui::kbDel)}, enter}),
       2},
      // With the list focused a letter moves the focus, then acts as a hot letter: O is OK.
      {"O from the list", Typed("O"), 2},
      {"o from the list", Typed("o"), 4},
      {"Pe then O from the list", Typed("PeO"), 2},
      {"c from the list is Cancel", Typed("c"), 0},
      {"Alt+O from the find line", Joined({tab, Typed("Penc"), {keyDown(tui::altKey('o'))}}), 1},
      {"OK button by Tab and Space", Joined({tab, Typed("e"), tab, {keyDown(tui::kbSpace)}}), 4},
      {"Esc", {keyDown(tui::kbEsc)}, 0},
      {"Cancel button", Joined({tab, tab, tab, enter}), 0},
      // The close icon of the frame, at columns 2..4 of the dialog's top row.
      {"close box", {tui::mouseDown(5, 1)}, 0},
  };
  // One register serves all the cases, each of which opens a picker of its own.
  MakeStationery();
  for (const Case& c : cases) {
    for (const tui::Event& e : c.events) driver.push(e);
    EXPECT_EQ(PickItem(app), c.result) << c.name;
    // A key left in the script would be played into the next case's picker.
    EXPECT_TRUE(driver.scriptDone()) << c.name;
    EXPECT_EQ(picker(), nullptr) << c.name;  // destroyed in every case
  }
  EXPECT_TRUE(boxes.messages.empty());
}

// Tab goes round from the list to the find line, OK, Cancel and back to the list. The filter line
// is not a stop on this round; Alt+L leads there.
TEST_F(ItemPickerTest, TabOrderAndFIntoTheFindLine) {
  MakeStationery();
  std::vector<std::string> order;
  // Queues a step that records which control has the focus at that point of the script. `order` is
  // therefore empty until PickItem has run.
  auto note = [&] {
    check([&](ItemPickerDialog& p) {
      tui::View* v = p.current();
      auto* b = dynamic_cast<tui::Button*>(v);
      // The list and the find line are recognised by address, a button by its title, in which the
      // tildes enclose the hot letter. Another control, such as the filter line, would be recorded
      // as "?" and fail the comparison.
      order.push_back(v == &p.listBox()    ? "list"
                      : v == &p.findLine() ? "find"
                      : b                  ? b->title()
                                           : "?");
    });
  };
  note();
  // The comma makes both calls the loop's body: one Tab, then one look at the focus.
  for (int i = 0; i < 4; ++i) driver.push(keyDown(tui::kbTab)), note();
  driver.push(keyDown(tui::kbShiftTab));
  note();
  // F from the list: the find step runs first, then the label moves the focus; the F itself
  // is not typed.
  driver.push({keyDown(tui::kbTab), tui::charDown('F')});
  note();
  check([](ItemPickerDialog& p) { EXPECT_EQ(p.findLine().data(), ""); });
  driver.push(keyDown(tui::kbEsc));
  EXPECT_EQ(PickItem(app), 0);
  // Seven entries: one at the start, four after the Tabs, one after Shift+Tab and one after F.
  EXPECT_EQ(order, (std::vector<std::string>{"list", "find", "~O~K", "~C~ancel", "list", "~C~ancel",
                                             "find"}));
}

// The choice made by the find line has to stay visible in the list although the keys go elsewhere.
TEST_F(ItemPickerTest, FocusedLineStaysMarkedWhileTheFindLineHasTheFocus) {
  MakeStationery();
  driver.push(keyDown(tui::kbTab)).type("Pen");
  // Pen, the second line, is marked across the list's width.
  check([&](ItemPickerDialog& p) {
    // If both colours were equal, the pictures below could not tell a marked line from an unmarked
    // one.
    ASSERT_NE(p.listBox().color(1), p.listBox().color(3));
    expectAttrs(driver, ListRows, R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
sssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
)",
                {{'n', p.listBox().color(1)}, {'s', p.listBox().color(3)}});
  });
  // Beyond the last line no line is marked.
  driver.push({keyDown(tui::kbBack), keyDown(tui::kbBack), keyDown(tui::kbBack)}).type("p");
  // Three Backspaces remove "Pen", and "p" sorts after all four lines. The focus becomes 4, one
  // past the last index 3, so even the empty fifth row has to keep the normal colour.
  check([&](ItemPickerDialog& p) {
    EXPECT_EQ(focusedLine(), 4);
    expectAttrs(driver, ListRows, R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
)",
                {{'n', p.listBox().color(1)}, {'s', p.listBox().color(3)}});
  });
  driver.push(keyDown(tui::kbEsc));
  EXPECT_EQ(PickItem(app), 0);
}

TEST_F(ItemPickerTest, FiveDigitRecordNumberComesWhole) {
  // 10,001 items: every one "Folder", except the last, "Zebra clips", record 10001.
  std::vector<StockRecord> items(10000, MakeRecord("AAAAAAAA.LOG", "Folder", 1));
  // Z sorts after F, so this record is also the last line of the list, index 10000.
  items.push_back(MakeRecord("ZZZZZZZZ.LOG", "Zebra clips", 2));
  MakeRegister(items);
  // "Folder" sorts before "Z", so the search passes 10,000 equal descriptions before it stops.
  driver.push(keyDown(tui::kbTab)).type("Z");
  check([&](ItemPickerDialog& p) {
    EXPECT_EQ(p.listBox().itemCount(), 10001);
    EXPECT_EQ(focusedLine(), 10000);
    // The focused line is the bottom row; the record number is beyond the visible width.
    EXPECT_EQ(cells(LineX, FirstRow + 10, 66), ItemListLine("Zebra clips", 2, 10001).substr(0, 66));
  });
  driver.push(keyDown(tui::kbEnter));
  // A number cut to four digits would come back as 1000.
  EXPECT_EQ(PickItem(app), 10001);
  // By text, "1   " < "10  " < "100 " < "1000" < "10000" < "1001": record 10000 is line 4.
  for (int i = 0; i < 4; ++i) driver.push(keyDown(tui::kbDown));
  driver.push(keyDown(tui::kbEnter));
  // The lines with equal description and quantity are ordered by the record number as text, so
  // four Downs from record 1 pass 10, 100 and 1000 and end here.
  EXPECT_EQ(PickItem(app), 10000);
}

TEST_F(ItemPickerTest, EmptyRegisterShowsNoStationeryFoundAndNoDialog) {
  // Two registers count as empty: a file of no bytes, and one that holds a single record of zero
  // bytes.
  for (bool recordZero : {false, true}) {
    MakeRawRegister(std::string(recordZero ? RecordSize : 0, '\0'));
    boxes.messages.clear();
    bool seen = false;
    driver.then([&] {
      seen = true;
      // The error box comes instead of the picker, not on top of it.
      EXPECT_EQ(picker(), nullptr);
      expectScreen(driver, tui::Rect{20, 8, 60, 17}, R"(
╔═[■]═══════════ Error ════════════════╗
║                                      ║
║  No stationery found                 ║
║                                      ║
║                                      ║
║                                      ║
║              ►  OK   ◄▄              ║
║               ▀▀▀▀▀▀▀▀▀              ║
╚══════════════════════════════════════╝
)");
    });
    driver.push(keyDown(tui::kbEnter));
    // The same 0 as for a cancelled picker; a caller can tell the two apart only by the message.
    EXPECT_EQ(PickItem(app), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"No stationery found"});
  }
}

// Both Pen lines match the search, and the first of them is taken. Quantities are compared as
// right-aligned text, where a blank sorts before a digit, so 5 comes before 10 and record 7 wins.
// Left-aligned text would put "10" first, and so would the record order, both giving 2.
TEST_F(ItemPickerTest, EqualDescriptionsFollowTheQuantityText) {
  MakeRegister({MakeRecord("AAAAAAAA.LOG", "Ink", 1), MakeRecord("BBBBBBBB.LOG", "Pen", 10),
                MakeRecord("CCCCCCCC.LOG", "Ink", 1), MakeRecord("DDDDDDDD.LOG", "Ink", 1),
                MakeRecord("EEEEEEEE.LOG", "Ink", 1), MakeRecord("FFFFFFFF.LOG", "Ink", 1),
                MakeRecord("GGGGGGGG.LOG", "Pen", 5)});
  driver.push(keyDown(tui::kbTab)).type("Pen").push(keyDown(tui::kbEnter));
  EXPECT_EQ(PickItem(app), 7);
}

}  // namespace
}  // namespace qb::test
