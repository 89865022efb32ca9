// The program as a user starts it: an empty folder of its own, an 80 x 25 terminal.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>

#include "e2e/program_test.h"
#include "e2e/run_command.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A fresh folder of the program's own.
class ShellE2E : public ProgramTest {};

TEST_F(ShellE2E, FirstStartCreatesAnEmptyRegisterAndShowsTheBars) {
  start();
  const auto rows = tmux->rows();
  ASSERT_GE(rows.size(), 25u);
  EXPECT_EQ(rows[0], " Stationery  Record  Reports");
  EXPECT_EQ(rows[24], " Alt+F3 Close  Alt+X Exit  F10 Menu  F11 Keys │ Quelbrix");
  EXPECT_TRUE(folder.exists("QUELBX.DAT"));
  EXPECT_EQ(fs::file_size(folder.path() / "QUELBX.DAT"), 0u);
  quit();
}

TEST_F(ShellE2E, F11AndTheMenuItemOpenTheKeysWindowAndEscClosesIt) {
  start();
  for (const char* way : {"F11", "menu"}) {
    SCOPED_TRACE(way);
    if (std::string(way) == "F11")
      tmux->keys("F11");
    else
      choose("M-s", "k", "Keys");
    expect("Anywhere: the desktop and the windows on it");
    expect("F11                   List the keys and what they do");
    tmux->keys("Escape");
    gone("Anywhere: the desktop");
  }
  quit();
}

TEST_F(ShellE2E, MenusOpenWithTheirItemsAndKeyTexts) {
  start();
  struct Case {
    const char* keys;
    std::vector<std::string> shown;
  } cases[] = {
      {"M-s",
       {"Add...", "Edit...", "Remove...", "View...", "F9", "About...", "F1", "Exit", "Alt+X"}},
      {"M-r", {"In...", "F2", "Out...", "F3", "View Log...", "Print Log..."}},
      {"F10", {"Stationery"}},
  };
  for (auto& c : cases) {
    tmux->keys(c.keys);
    for (auto& text : c.shown)
      EXPECT_TRUE(tmux->waitForText(text)) << c.keys << ": " << text << "\n" << tmux->screen();
    tmux->keys("Escape");
    tmux->keys("Escape");
    gone("Remove...");
  }
  quit();
}

// Each way out of the program, one test each.
enum class Way { AltX, ExitItem, StatusClick, Term, Hup, Int };

std::string NameOf(const testing::TestParamInfo<Way>& info) {
  const char* const names[] = {"AltX", "ExitItem", "StatusClick", "Term", "Hup", "Int"};
  return names[static_cast<int>(info.param)];
}

class ShellExitE2E : public ProgramTest, public testing::WithParamInterface<Way> {};

// Exit ends with 0; a signal with 128 plus its number, as a kill reads in the shell.
TEST_P(ShellExitE2E, EndsWithItsStatusAndTheTerminalRestored) {
  start();
  int status = 0;
  switch (GetParam()) {
    case Way::AltX:
      tmux->keys("M-x");
      break;
    case Way::ExitItem:
      tmux->keys("M-s");
      expect("Exit");
      tmux->keys("x");
      break;
    case Way::StatusClick:
      tmux->click(CellColumn(tmux->rows()[24], "Alt+X") + 1, 24);
      break;
    case Way::Term:
    case Way::Hup:
    case Way::Int: {
      const int pid = tmux->programPid();
      ASSERT_GT(pid, 0);
      const int sig = GetParam() == Way::Term ? SIGTERM : GetParam() == Way::Hup ? SIGHUP : SIGINT;
      kill(pid, sig);
      status = 128 + sig;
      break;
    }
  }
  EXPECT_EQ(tmux->waitExit(), status) << tmux->screen();
  EXPECT_EQ(tmux->modes(), "0 0");
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, ShellExitE2E,
                         testing::Values(Way::AltX, Way::ExitItem, Way::StatusClick, Way::Term,
                                         Way::Hup, Way::Int),
                         NameOf);

TEST_F(ShellE2E, AFolderWithoutRightsGivesTheFatalMessageOnceAndEnds) {
  // As an unprivileged user the program can neither open nor create its register in the
  // folder named for it (without --dir it would move on to the user's data folder).
  start("setpriv --reuid=65534 --regid=65534 --clear-groups ./quelbrix --dir .",
        /*palette=*/false);
  // 35 columns wrap the message after "access".
  expect("Serious error! Could not access");
  EXPECT_NE(tmux->screen().find("database file"), std::string::npos);
  EXPECT_EQ(tmux->screen().find("Unable to load"), std::string::npos);
  tmux->keys("Enter");
  EXPECT_EQ(tmux->waitExit(), 0) << tmux->screen();
  EXPECT_EQ(tmux->modes(), "0 0");
  EXPECT_FALSE(folder.exists("QUELBX.DAT"));
}

TEST_F(ShellE2E, ADataFolderThatCannotBeMadeIsReportedBeforeTheScreenIsTaken) {
  // An unprivileged user can write neither the program's folder nor this home.
  const CommandResult r =
      RunCommand({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                  folder.program().string()},
                 folder.path(), {"HOME=" + folder.path().string(), "XDG_DATA_HOME="});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "quelbrix: cannot create the data folder " + folder.path().string() +
                       "/.local/share/quelbrix/: Permission denied\n");
  EXPECT_FALSE(folder.exists(".local"));
}

TEST_F(ShellE2E, AMissingPaletteIsReportedWithItsFullPath) {
  start("./quelbrix", /*palette=*/false);
  expect("Unable to load");
  const std::string path = folder.file("QUELBX.PAL");
  // The path wraps inside the box's 35 columns: join the box's rows to read it whole.
  std::string joined;
  for (auto& row : tmux->rows()) {
    auto a = row.find("║  "), b = row.rfind("║");
    if (a != std::string::npos && b != a) joined += row.substr(a + 5, 35);
  }
  joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
  EXPECT_NE(joined.find("Unabletoload" + path), std::string::npos) << joined;
  tmux->keys("Enter");
  gone("Unable to load");
  quit();
}

// The program started in a fresh folder, for clicks.
class ShellMouseE2E : public ProgramTest {
 protected:
  void SetUp() override { start(); }
};

TEST_F(ShellMouseE2E, ATitleOpensItsMenuAndAClickOutsideClosesIt) {
  // " Stationery " takes columns 0-11 of row 0, " Record " 12-19.
  tmux->click(14, 0);
  expect("Print Log...");
  tmux->click(40, 12);  // outside everything
  gone("Print Log...");
  quit();
}

TEST_F(ShellMouseE2E, AClickOnAnItemChoosesIt) {
  tmux->click(3, 0);
  expect("About...");
  int row = -1;
  const auto rows = tmux->rows();
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    if (rows[y].find("About...") != std::string::npos) row = y;
  tmux->click(4, row);
  expect("Version 1.20");
  tmux->keys("Enter");
  gone("Version 1.20");
  quit();
}

TEST_F(ShellMouseE2E, QuelbrixOnTheStatusLineOpensAboutAndTheSeparatorNothing) {
  tmux->click(46, 24);  // the separator
  tmux->click(50, 24);
  expect("Version 1.20");
  tmux->keys("Enter");
  gone("Version 1.20");
  quit();
}

}  // namespace
}  // namespace e2e
