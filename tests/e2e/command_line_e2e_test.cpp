// The program's command line as a shell user meets it: help and version without a terminal,
// refusals with the usage and exit code 2, and --dir naming the folder that is used.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/program_folder.h"
#include "e2e/run_command.h"
#include "support/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string Usage = "Usage: quelbrix [--dir DIR] | --help | --version\n";

TEST(CommandLineE2E, HelpAndVersionNeedNoTerminal) {
  ProgramFolder folder;
  const CommandResult version = RunCommand({folder.program().string(), "--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "quelbrix 1.20\n");
  EXPECT_EQ(version.err, "");

  const CommandResult help = RunCommand({folder.program().string(), "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: quelbrix [--dir DIR]\n", 0), 0u) << help.out;
  for (const char* part : {"F10 ", "Alt+X ", "$XDG_DATA_HOME/quelbrix/", "--dir DIR"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  // The folder of the program file can be written, so it is the one used.
  EXPECT_NE(help.out.find("This copy uses " + folder.path().string() + "/\n"), std::string::npos)
      << help.out;
  EXPECT_FALSE(folder.exists("QUELBX.DAT")) << "help starts nothing";
}

TEST(CommandLineE2E, AnythingElseIsRefusedWithTheUsage) {
  ProgramFolder folder;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "quelbrix: unknown option '--bogus'\n" + Usage},
      {{"stock.dat"}, "quelbrix: unexpected argument 'stock.dat'\n" + Usage},
      {{"--dir"}, "quelbrix: option '--dir' needs a folder\n" + Usage},
      {{"--dir", "/nonexistent"}, "quelbrix: /nonexistent: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {folder.program().string()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandResult r = RunCommand(argv);
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(folder.exists("QUELBX.DAT"));
}

TEST(CommandLineE2E, WithoutATerminalItSaysSoAndFails) {
  ProgramFolder folder;
  const CommandResult r = RunCommand({folder.program().string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "quelbrix: Quelbrix needs a terminal on its input and output.\n");
}

TEST(CommandLineE2E, DirNamesTheFolderThatHoldsTheRegister) {
  ProgramFolder folder;
  const fs::path data = folder.path() / "d";
  fs::create_directory(data);
  fs::copy_file(builtProgram().parent_path() / "QUELBX.PAL", data / "QUELBX.PAL");
  fs::create_directory_symlink(data, folder.path() / "link");
  // Given through a link, relative to the working folder: the folder really used is shown.
  TmuxSession tmux(folder.path(), "./quelbrix --dir link");
  ASSERT_TRUE(tmux.waitForText("Quelbrix")) << tmux.screen();
  tmux.keys("F1");
  const std::string shown = "File: " + fs::canonical(data).string() + "/QUELBX.DAT";
  ASSERT_TRUE(tmux.waitForText(shown)) << shown << "\n" << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForGone(shown)) << tmux.screen();
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
  EXPECT_TRUE(fs::exists(data / "QUELBX.DAT"));
  EXPECT_FALSE(folder.exists("QUELBX.DAT"));
}

}  // namespace
}  // namespace e2e
