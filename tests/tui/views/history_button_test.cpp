// History buttons: their cells and colours, the list they drop down (most recent first,
// framed, in the dialog's colours, kept on the desktop), choosing with Enter or a double
// click, leaving with Esc or a click outside, and when the list does not open.

#include "tui/views/history_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/disk_folders.h"
#include "support/identity_palette.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"
#include "tui/views/file_dialog.h"
#include "tui/views/input_line.h"
#include "view_test_support.h"

namespace tui {
namespace {

// Gray dialog block from 32: input normal 19 = 50, input selected 20 = 51, history arrow
// 22 = 53, history sides 23 = 54, history bar page 24 = 55, history bar controls 25 = 56.
constexpr Attr kInput = 50, kInputSelected = 51, kBarControls = 56;
constexpr int kId = 5;

// A dialog at the desktop's (0, 0), i.e. screen (0, 1), with a history line at screen row
// 3 (columns 2-21), its button at columns 22-24, and a plain line below.
struct HistoryButtonTest : ViewTest {
  Dialog* dlg = nullptr;
  InputLine* line = nullptr;
  InputLine* other = nullptr;
  HistoryButton* button = nullptr;

  void SetUp() override {
    dlg = app.desktop()->insert(std::make_unique<Dialog>(Rect{0, 0, 40, 12}, "d"));
    receiver = dlg;
    line = dlg->insert(std::make_unique<InputLine>(Rect{2, 2, 22, 3}, 50));
    button = dlg->insert(std::make_unique<HistoryButton>(Rect{22, 2, 25, 3}, line, kId));
    other = dlg->insert(std::make_unique<InputLine>(Rect{2, 4, 22, 5}, 50));
    line->select();
  }
  void addHistory(std::initializer_list<const char*> texts) {
    for (const char* t : texts) app.history().add(kId, t);
  }
  // Runs the dialog through the script so far, then Esc.
  Command run() {
    driver.push(keyDown(kbEsc));
    return app.execView(dlg);
  }
  Cell at(int x, int y) const { return driver.screen().at(x, y); }
  std::string text(int x0, int x1, int y) const {
    std::string t;
    for (int x = x0; x < x1; ++x) t += static_cast<char>(at(x, y).ch);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  // The entries shown by a list dropped from the line: text from column 4, rows 5 on.
  std::vector<std::string> shownEntries(int rows) const {
    std::vector<std::string> out;
    for (int y = 5; y < 5 + rows; ++y) out.push_back(text(4, 24, y));
    return out;
  }
  bool listOpen() const { return app.topModal() != dlg; }
};

TEST(HistoryButtonColors, SidesAndArrowInTheDialogsHistoryColours) {
  struct Case {
    DialogColors colors;
    Attr arrow, sides;
  };
  const Case cases[] = {
      {DialogColors::Gray, 53, 54}, {DialogColors::Blue, 85, 86}, {DialogColors::Cyan, 117, 118}};
  for (const Case& c : cases) {
    HeadlessDriver driver{80, 25};
    Application app{driver};
    app.setAppPalette(identityPalette());
    auto* d = app.desktop()->insert(std::make_unique<Dialog>(Rect{0, 0, 40, 12}, "d"));
    d->dialogColors = c.colors;
    auto* l = d->insert(std::make_unique<InputLine>(Rect{2, 2, 22, 3}, 50));
    d->insert(std::make_unique<HistoryButton>(Rect{22, 2, 25, 3}, l, kId));
    app.drawScreen();
    const CellBuffer& s = driver.screen();
    EXPECT_EQ(s.at(22, 3).ch, 0xDE);
    EXPECT_EQ(s.at(23, 3).ch, 0x19);
    EXPECT_EQ(s.at(24, 3).ch, 0xDD);
    EXPECT_EQ(s.at(22, 3).attr, c.sides) << static_cast<int>(c.colors);
    EXPECT_EQ(s.at(23, 3).attr, c.arrow) << static_cast<int>(c.colors);
    EXPECT_EQ(s.at(24, 3).attr, c.sides) << static_cast<int>(c.colors);
  }
}

TEST_F(HistoryButtonTest, IsNotSelectable) {
  EXPECT_FALSE(button->selectable());
  driver.push(keyDown(kbTab)).then([&] { EXPECT_TRUE(other->focused()); });
  run();
}

TEST_F(HistoryButtonTest, DownOpensAFramedListMostRecentFirstWithTheTypedTextOnTop) {
  addHistory({"A.PAL", "B.PAL"});
  line->setData("NOW.PAL");
  bool open = false;
  std::vector<std::string> shown;
  driver.push(keyDown(kbDown)).then([&] {
    open = listOpen();
    shown = shownEntries(3);
    // Frame from the line's first column to the button's last, right below the line.
    EXPECT_EQ(at(2, 4).ch, 0xC9);
    EXPECT_EQ(at(24, 4).ch, 0xBB);
    EXPECT_EQ(at(2, 8).ch, 0xC8);
    EXPECT_EQ(at(2, 4).attr, kInput);
    EXPECT_EQ(at(4, 5).attr, kInputSelected) << "the focused entry";
    EXPECT_EQ(at(4, 6).attr, kInput);
    EXPECT_EQ(at(24, 5).attr, kBarControls) << "the scroll bar's up arrow";
  });
  run();
  EXPECT_TRUE(open);
  EXPECT_EQ(shown, (std::vector<std::string>{"NOW.PAL", "B.PAL", "A.PAL"}));
  EXPECT_EQ(app.history().list(kId), (std::vector<std::string>{"NOW.PAL", "B.PAL", "A.PAL"}));
}

TEST_F(HistoryButtonTest, ChoosingPutsTheEntryInTheLineAndLeavingChangesNothing) {
  struct Case {
    const char* what;
    std::vector<Event> opening;  // open the list and move in it
    std::vector<Event> closing;
    std::string expected;
  };
  // Entries C (screen row 5), B (6), A (7); the button at (23, 3).
  const Event down = keyDown(kbDown);
  const std::vector<Case> cases = {
      {"Enter", {down}, {keyDown(kbEnter)}, "C"},
      {"Down Enter", {down, down}, {keyDown(kbEnter)}, "B"},
      {"End Enter", {down, keyDown(kbEnd)}, {keyDown(kbEnter)}, "A"},
      {"double click",
       {down, mouseDown(5, 6), mouseUp(5, 6)},
       {mouseDown(5, 6, mbLeft, true), mouseUp(5, 6)},
       "B"},
      {"click on the button", {mouseDown(23, 3), mouseUp(23, 3)}, {keyDown(kbEnter)}, "C"},
      {"Esc", {down, down}, {keyDown(kbEsc)}, ""},
      {"click outside", {down, down}, {mouseDown(35, 10), mouseUp(35, 10)}, ""},
  };
  addHistory({"A", "B", "C"});
  for (const Case& c : cases) {
    line->setData("");
    line->select();
    bool openBefore = false, openAfter = true, focused = false;
    int selStart = -1, selEnd = -1;
    std::string data, row5;
    for (const Event& e : c.opening) driver.push(e);
    driver.then([&] { openBefore = listOpen(); });
    for (const Event& e : c.closing) driver.push(e);
    driver.then([&] {
      openAfter = listOpen();
      data = line->data();
      focused = line->focused();
      selStart = line->selStart();
      selEnd = line->selEnd();
      row5 = text(4, 24, 5);
    });
    run();
    EXPECT_TRUE(openBefore) << c.what;
    EXPECT_FALSE(openAfter) << c.what;
    EXPECT_EQ(data, c.expected) << c.what;
    EXPECT_TRUE(focused) << c.what << ": the line has the focus";
    EXPECT_EQ(selStart, 0) << c.what;
    EXPECT_EQ(selEnd, static_cast<int>(c.expected.size())) << c.what << ": all selected";
    EXPECT_NE(row5, "C") << c.what << ": the list is gone from the screen";
    EXPECT_EQ(app.children().size(), 1u) << c.what;
  }
  EXPECT_EQ(app.history().list(kId), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(HistoryButtonTest, NothingOpensWithoutEntriesOrFromAnotherControl) {
  struct Case {
    const char* what;
    bool withEntries;
    bool fromOther;
  };
  const Case cases[] = {{"no entries", false, false}, {"another control", true, true}};
  for (const Case& c : cases) {
    app.history().clear(kId);
    if (c.withEntries) addHistory({"A"});
    line->setData("");
    if (c.fromOther) other->select();
    bool open = true;
    Cell below{};
    driver.push(keyDown(kbDown)).then([&] {
      open = listOpen();
      below = at(2, 4);
    });
    run();
    EXPECT_FALSE(open) << c.what;
    EXPECT_NE(below.ch, 0xC9) << c.what << ": no frame below the line";
    EXPECT_EQ(app.children().size(), 1u) << c.what;
  }
}

TEST_F(HistoryButtonTest, ListMovesUpAndLeftToStayOnTheDesktop) {
  // The dialog at desktop (60, 15): the line at screen (62..81, 19), the button to 87.
  dlg->changeBounds({60, 15, 100, 27});
  addHistory({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  std::vector<std::string> shown;
  driver.push(keyDown(kbDown)).then([&] {
    // 23 wide, 7 entries + frame = 9 high, within columns 0..79 and desktop rows 1..23.
    EXPECT_EQ(at(57, 15).ch, 0xC9);
    EXPECT_EQ(at(79, 23).ch, 0xBC);
    for (int y = 16; y < 23; ++y) shown.push_back(text(59, 78, y));
  });
  run();
  EXPECT_EQ(shown, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3"}));
}

TEST(FileDialogHistory, TheNameLineHasItsButtonAndList) {
  // The 49 x 20 dialog centred on the desktop at screen (15, 2): the name line at screen
  // (18..45, 5), its button at 46..48, clear of the buttons from column 50.
  HeadlessDriver driver{80, 25};
  Application app{driver};
  app.history().add(9, "OLD.PAL");
  auto d = std::make_unique<FileDialog>("*.PAL", "Open", "~N~ame", fdOpenButton, 9,
                                        qb::test::DiskFolders());
  FileDialog* dialog = app.desktop()->insert(std::move(d));
  std::string button, first, second;
  driver.push(keyDown(kbDown)).then([&] {
    for (int x = 46; x < 49; ++x) button += static_cast<char>(driver.screen().at(x, 5).ch);
    for (int x = 20; x < 25; ++x) {
      first += static_cast<char>(driver.screen().at(x, 7).ch);
      second += static_cast<char>(driver.screen().at(x, 8).ch);
    }
  });
  driver.push({keyDown(kbDown), keyDown(kbEnter)}).then([&] {
    EXPECT_EQ(dialog->nameLine()->data(), "OLD.PAL");
    EXPECT_TRUE(dialog->nameLine()->focused());
  });
  driver.push(keyDown(kbEsc));
  EXPECT_EQ(app.execView(dialog), cmCancel);
  EXPECT_EQ(button, "\xDE\x19\xDD");
  EXPECT_EQ(first, "*.PAL") << "the text in the line is kept first";
  EXPECT_EQ(second, "OLD.P");
  EXPECT_EQ(dialog->nameLine()->bounds(), (Rect{3, 3, 31, 4}));
}

}  // namespace
}  // namespace tui
