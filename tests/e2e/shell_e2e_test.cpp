// The program as a user starts it: an empty folder of its own, an 80 x 25 terminal.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>

#include "e2e/program_folder.h"
#include "e2e/run_command.h"
#include "support/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Starts the program in a fresh folder with the shipped palette beside it, and waits for
// the menu bar.
struct Started {
  ProgramFolder folder;
  TmuxSession tmux;
  explicit Started(bool withPalette = true)
      : tmux((withPalette ? copyPalette(folder) : folder).path(), "./quelbrix") {}
  static ProgramFolder& copyPalette(ProgramFolder& f) {
    f.copyShippedPalette();
    return f;
  }
  bool ready() { return tmux.waitForText("Quelbrix"); }
};

TEST(ShellE2E, FirstStartCreatesAnEmptyRegisterAndShowsTheBars) {
  Started s;
  ASSERT_TRUE(s.ready()) << s.tmux.screen();
  auto rows = s.tmux.rows();
  ASSERT_GE(rows.size(), 25u);
  EXPECT_NE(rows[0].find("Stationery"), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find("Record"), std::string::npos) << rows[0];
  for (const char* item : {"Alt+F3 Close", "Alt+X Exit", "F10 Menu", "│", "Quelbrix"})
    EXPECT_NE(rows[24].find(item), std::string::npos) << item << " in " << rows[24];
  EXPECT_TRUE(s.folder.exists("QUELBX.DAT"));
  EXPECT_EQ(fs::file_size(s.folder.path() / "QUELBX.DAT"), 0u);
  s.tmux.keys("M-x");
  EXPECT_EQ(s.tmux.waitExit(), 0);
}

TEST(ShellE2E, MenusOpenWithTheirItemsAndKeyTexts) {
  Started s;
  ASSERT_TRUE(s.ready());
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
    s.tmux.keys(c.keys);
    for (auto& text : c.shown)
      EXPECT_TRUE(s.tmux.waitForText(text)) << c.keys << ": " << text << "\n" << s.tmux.screen();
    s.tmux.keys("Escape");
    s.tmux.keys("Escape");
    EXPECT_TRUE(s.tmux.waitForGone("Remove...")) << s.tmux.screen();
  }
  s.tmux.keys("M-x");
  EXPECT_EQ(s.tmux.waitExit(), 0);
}

TEST(ShellE2E, EveryWayOutEndsWithCodeZeroAndTheTerminalRestored) {
  enum class Way { AltX, ExitItem, StatusClick, Term, Hup, Int };
  for (Way way : {Way::AltX, Way::ExitItem, Way::StatusClick, Way::Term, Way::Hup, Way::Int}) {
    Started s;
    ASSERT_TRUE(s.ready()) << s.tmux.screen();
    switch (way) {
      case Way::AltX:
        s.tmux.keys("M-x");
        break;
      case Way::ExitItem:
        s.tmux.keys("M-s");
        ASSERT_TRUE(s.tmux.waitForText("Exit"));
        s.tmux.keys("x");
        break;
      case Way::StatusClick: {
        auto rows = s.tmux.rows();
        // Columns count cells, the row is UTF-8: "Alt+X Exit" lies left of the only
        // multi-byte character.
        auto col = rows[24].find("Alt+X");
        ASSERT_NE(col, std::string::npos);
        s.tmux.click(static_cast<int>(col) + 1, 24);
        break;
      }
      case Way::Term:
      case Way::Hup:
      case Way::Int: {
        int pid = s.tmux.programPid();
        ASSERT_GT(pid, 0);
        kill(pid, way == Way::Term ? SIGTERM : way == Way::Hup ? SIGHUP : SIGINT);
        break;
      }
    }
    EXPECT_EQ(s.tmux.waitExit(), 0) << static_cast<int>(way) << "\n" << s.tmux.screen();
    EXPECT_EQ(s.tmux.modes(), "0 0") << static_cast<int>(way);
  }
}

TEST(ShellE2E, AFolderWithoutRightsGivesTheFatalMessageOnceAndEnds) {
  ProgramFolder folder;
  // As an unprivileged user the program can neither open nor create its register in the
  // folder named for it (without --dir it would move on to the user's data folder).
  TmuxSession tmux(folder.path(),
                   "setpriv --reuid=65534 --regid=65534 --clear-groups ./quelbrix --dir .");
  // 35 columns wrap the message after "access".
  ASSERT_TRUE(tmux.waitForText("Serious error! Could not access")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("database file"), std::string::npos);
  EXPECT_EQ(tmux.screen().find("Unable to load"), std::string::npos);
  tmux.keys("Enter");
  EXPECT_EQ(tmux.waitExit(), 0) << tmux.screen();
  EXPECT_EQ(tmux.modes(), "0 0");
  EXPECT_FALSE(folder.exists("QUELBX.DAT"));
}

TEST(ShellE2E, ADataFolderThatCannotBeMadeIsReportedBeforeTheScreenIsTaken) {
  ProgramFolder folder;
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

TEST(ShellE2E, AMissingPaletteIsReportedWithItsFullPath) {
  Started s(/*withPalette=*/false);
  ASSERT_TRUE(s.tmux.waitForText("Unable to load")) << s.tmux.screen();
  std::string path = (s.folder.path() / "QUELBX.PAL").string();
  // The path wraps inside the box's 35 columns: join the box's rows to read it whole.
  std::string joined;
  for (auto& row : s.tmux.rows()) {
    auto a = row.find("║  "), b = row.rfind("║");
    if (a != std::string::npos && b != a) joined += row.substr(a + 5, 35);
  }
  joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
  EXPECT_NE(joined.find("Unabletoload" + path), std::string::npos) << joined;
  s.tmux.keys("Enter");
  ASSERT_TRUE(s.tmux.waitForGone("Unable to load"));
  s.tmux.keys("M-x");
  EXPECT_EQ(s.tmux.waitExit(), 0);
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

TEST(ShellMouseE2E, MenusAndTheStatusLineAnswerTheMouse) {
  ProgramFolder folder;
  folder.copyShippedPalette();
  TmuxSession tmux(folder.path(), "./quelbrix");
  ASSERT_TRUE(tmux.waitForText("Quelbrix"));
  // " Stationery " takes columns 0-11 of row 0, " Record " 12-19.
  tmux.click(14, 0);
  ASSERT_TRUE(tmux.waitForText("Print Log...")) << tmux.screen();
  tmux.click(40, 12);  // outside everything: the menu closes
  ASSERT_TRUE(tmux.waitForGone("Print Log...")) << tmux.screen();
  tmux.click(3, 0);
  ASSERT_TRUE(tmux.waitForText("About...")) << tmux.screen();
  int row = -1;
  auto rows = tmux.rows();
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    if (rows[y].find("About...") != std::string::npos) row = y;
  tmux.click(4, row);
  ASSERT_TRUE(tmux.waitForText("Version 1.20")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForGone("Version 1.20"));
  // "Quelbrix" on the status line opens the About box too; the separator gives nothing.
  tmux.click(36, 24);
  tmux.click(40, 24);
  ASSERT_TRUE(tmux.waitForText("Version 1.20")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForGone("Version 1.20"));
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
}

}  // namespace
}  // namespace e2e
