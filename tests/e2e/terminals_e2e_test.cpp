// The program in terminals other than the usual one: a bracketed paste, terminal types
// without an alternate screen, NO_COLOR, and a terminal type that cannot place the cursor.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/program_folder.h"
#include "e2e/program_test.h"
#include "support/record_builder.h"
#include "support/tmux_session.h"
#include "support/wait_until.h"

namespace e2e {
namespace {

// The SGR parameters of every sequence in `escaped` (capture-pane -e output).
std::vector<int> SgrParameters(const std::string& escaped) {
  std::vector<int> out;
  static const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(escaped.begin(), escaped.end(), sgr);
       it != std::sregex_iterator(); ++it) {
    std::string params = (*it)[1];
    std::size_t p = 0;
    while (p <= params.size()) {
      std::size_t q = params.find(';', p);
      if (q == std::string::npos) q = params.size();
      if (q > p) out.push_back(std::stoi(params.substr(p, q - p)));
      p = q + 1;
    }
  }
  return out;
}

// The program in a pane of the shared fixture, with the Add dialog open.
class TerminalsAddDialogE2E : public ProgramTest {
 protected:
  void SetUp() override {
    start();
    choose("M-s", "a", "Press <Tab> for next field");
  }
};

TEST_F(TerminalsAddDialogE2E, APasteIsTypedIntoTheFocusedInputAndStoresNothingByItself) {
  // Three lines, as copied from a list; -p sends them as a bracketed paste.
  tmux->tmux("set-buffer -b three 'Pens\nPencils\nRulers'");
  tmux->tmux("paste-buffer -p -b three");
  expect("Pens Pencils Rulers");
  EXPECT_NE(tmux->screen().find("Press <Tab> for next field"), std::string::npos)
      << "the line ends must not have ended the dialog\n"
      << tmux->screen();
  EXPECT_EQ(folder.read("QUELBX.DAT").size(), 0u) << "a paste stored an item";
  tmux->keys("Tab");
  tmux->text("7");
  tmux->keys("Enter");
  gone("Press <Tab> for next field");
  const std::string dat = folder.read("QUELBX.DAT");
  ASSERT_EQ(dat.size(), 2u * 770);
  EXPECT_EQ(qb::test::RecordAt(dat, 1).Description.get(), "Pens Pencils Rulers");
  EXPECT_EQ(qb::test::RecordAt(dat, 1).Quantity, 7);
  quit();
}

TEST_F(TerminalsAddDialogE2E, AnOpenDialogSurvivesShrinkingAndGrowingTheTerminal) {
  const std::string before = tmux->screen();
  // Smaller than the dialog: its top left corner stays on screen, nothing drawn over its
  // frame.
  tmux->tmux("resize-window -x 60 -y 15");
  ASSERT_TRUE(tmux->waitFor([](const std::string& s) {
    return s.rfind("\n") != std::string::npos && s.substr(s.find('\n') + 1, 3) == "╔";
  })) << tmux->screen();
  expect("Screen 60 x 15, needs 80 x 25");
  for (int i = 0; i < 10; ++i)
    tmux->tmux("resize-window -x " + std::to_string(40 + 7 * i) + " -y " + std::to_string(10 + i));
  tmux->tmux("resize-window -x 80 -y 25");
  // Whole and centred again: the very screen from before.
  EXPECT_TRUE(tmux->waitFor([&](const std::string& s) { return s == before; }))
      << "before:\n"
      << before << "\nafter:\n"
      << tmux->screen();
  tmux->keys("Escape");
  quit();
}

TEST(TerminalsE2E, WithoutAnAlternateScreenTheEndLeavesAClearScreenWithTheCursorHome) {
  for (const char* term : {"vt100", "vt220", "linux"}) {
    ProgramFolder folder;
    folder.copyShippedPalette();
    // The shell waits after the program, so that tmux does not mark the pane as ended.
    TmuxSession tmux(folder.path(), "./quelbrix && touch .quit; sleep 60", 80, 25,
                     {std::string("TERM=") + term});
    ASSERT_TRUE(tmux.waitForText("Alt+X Exit")) << term << "\n" << tmux.screen();
    tmux.keys("M-x");
    ASSERT_TRUE(qb::test::WaitUntil([&] { return folder.exists(".quit"); })) << term;
    EXPECT_TRUE(tmux.waitFor([](const std::string& s) {
      return s.find_first_not_of(" \n") == std::string::npos;
    })) << term
        << ": the last frame is still there\n"
        << tmux.screen();
    EXPECT_EQ(tmux.display("#{cursor_x} #{cursor_y}"), "0 0") << term;
    EXPECT_EQ(tmux.modes(), "0 0") << term;
  }
}

TEST(TerminalsE2E, NoColorDrawsInMonochrome) {
  ProgramFolder folder;
  TmuxSession tmux(folder.path(), "./quelbrix", 80, 25, {"NO_COLOR=1"});
  // No palette file: the monochrome palette, and its message box about the missing file.
  ASSERT_TRUE(tmux.waitForText("Unable to load")) << tmux.screen();
  const std::string escaped = tmux.tmux("capture-pane -p -e");
  const std::vector<int> params = SgrParameters(escaped);
  bool reverse = false;
  for (int p : params) {
    // 39 and 49 are the terminal's own colours, which tmux names when it resets them.
    const bool colour = ((p >= 30 && p <= 49) || (p >= 90 && p <= 107)) && p != 39 && p != 49;
    EXPECT_FALSE(colour) << "a colour: " << p;
    if (p == 7) reverse = true;
  }
  EXPECT_TRUE(reverse) << "the bars are drawn in reverse video";
  tmux.keys("Enter");
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
}

TEST(TerminalsE2E, WithoutAUtf8LocaleBlocksAreColouredBlanksNotHashes) {
  ProgramFolder folder;
  folder.copyShippedPalette();
  TmuxSession tmux(folder.path(), "./quelbrix", 80, 25, {"LC_ALL=C", "LANG=C"});
  ASSERT_TRUE(tmux.waitForText("Alt+X Exit")) << tmux.screen();
  tmux.keys("F1");  // the About box: a frame with its close icon, a button with its shadow
  ASSERT_TRUE(tmux.waitForText("About")) << tmux.screen();
  ASSERT_TRUE(tmux.waitForText("OK")) << tmux.screen();
  const std::string screen = tmux.screen();
  EXPECT_EQ(screen.find('#'), std::string::npos) << screen;
  // The frames come from the terminal's line-drawing set (tmux shows its cells as the VT100
  // letters, with the shift to that set), the close icon is a blank in its colour.
  EXPECT_NE(screen.find("lq[ ]qqq"), std::string::npos) << screen;
  EXPECT_NE(tmux.tmux("capture-pane -p -e").find("\x0e"), std::string::npos);
  tmux.keys("Enter");
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
}

TEST(TerminalsE2E, ATerminalThatCannotPlaceTheCursorIsRefusedWithAMessage) {
  ProgramFolder folder;
  TmuxSession tmux(folder.path(), "./quelbrix", 80, 25, {"TERM=dumb"});
  EXPECT_EQ(tmux.waitExit(), 1);
  // The whole pane, its history too: the message wrapped by the program itself at 79 columns,
  // so no row is wrapped by the terminal.
  const std::string pane = tmux.tmux("capture-pane -p -S -");
  EXPECT_NE(pane.find("quelbrix: The terminal type \"dumb\" cannot place the cursor, which "
                      "Quelbrix\nneeds: set TERM to the name of your terminal.\n"),
            std::string::npos)
      << pane;
  EXPECT_FALSE(folder.exists("QUELBX.DAT"));
}

}  // namespace
}  // namespace e2e
