// The program's command line: what it runs, and what it refuses.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb {
namespace {

using Action = CommandLine::Action;

// Puts the program's name in front, where argv[0] stands, so the cases list only what a user types
// after it. The vector is taken by value, and the caller's list stays as it was.
CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "quelbrix");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// The last case shows that parsing ends at --version: read further, the bare --dir would be
// refused. What came before is kept, so --dir /data --help still reports /data, and a second --dir
// is refused with /a, the first folder, in place.
TEST(CommandLineTest, ReadsEachFormAndRefusesTheRest) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    std::optional<std::string> dir;
    std::string refusal;
  } cases[] = {
      {{}, Action::Run, std::nullopt, ""},
      {{"--dir", "/data"}, Action::Run, "/data", ""},
      {{"--dir=/data"}, Action::Run, "/data", ""},
      {{"--help"}, Action::Help, std::nullopt, ""},
      {{"-h"}, Action::Help, std::nullopt, ""},
      {{"--version"}, Action::Version, std::nullopt, ""},
      // Help and version win over what follows them.
      {{"--help", "--bogus"}, Action::Help, std::nullopt, ""},
      {{"--dir", "/data", "--help"}, Action::Help, "/data", ""},
      {{"--bogus"}, Action::Refuse, std::nullopt, "unknown option '--bogus'"},
      {{"-x"}, Action::Refuse, std::nullopt, "unknown option '-x'"},
      {{"stock"}, Action::Refuse, std::nullopt, "unexpected argument 'stock'"},
      {{"--dir"}, Action::Refuse, std::nullopt, "option '--dir' needs a folder"},
      {{"--dir="}, Action::Refuse, std::nullopt, "option '--dir' needs a folder"},
      {{"--dir", "/a", "--dir", "/b"}, Action::Refuse, "/a", "option '--dir' given twice"},
      {{"--version", "--dir"}, Action::Version, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The arguments joined, to tell in a failure message which case it was.
    for (const char* a : c.args) shown += std::string(a) + " ";
    const CommandLine line = Parse(c.args);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.dir, c.dir) << shown;
    EXPECT_EQ(line.refusal, c.refusal) << shown;
  }
}

TEST(CommandLineTest, TheHelpNamesTheFolderInUse) {
  const std::string help = ProgramHelp("/home/ann/.local/share/quelbrix/");
  EXPECT_NE(help.find("Usage: quelbrix [--dir DIR]\n"), std::string::npos);
  EXPECT_NE(help.find("  This copy uses /home/ann/.local/share/quelbrix/\n"), std::string::npos);
  // With no folder to name, the whole line is left out.
  EXPECT_EQ(ProgramHelp("").find("This copy uses"), std::string::npos);
  EXPECT_EQ(ProgramVersionText(), "quelbrix 1.20\n");
}

// Every line fits a terminal of 80 columns, however long the folder in use: a long path breaks
// after a "/" onto indented rows.
TEST(CommandLineTest, EveryLineOfTheHelpFits79Columns) {
  // 85 characters, too many for one row of 79 even without an indent. Broken after quelbrix-data/
  // it gives rows of 59 and 26 characters, plus two blanks each.
  const std::string longDir =
      "/srv/shares/stationery-cupboard-second-floor/quelbrix-data/"
      "register-of-the-year-2026/";
  for (const std::string& dir :
       {std::string(), std::string("/home/ann/.local/share/quelbrix/"), longDir}) {
    const std::string help = ProgramHelp(dir);
    std::size_t start = 0;
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
      EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    // After the loop `start` is just past the last line end. If it is not the size of the text, an
    // unfinished last line remains that the loop has not measured.
    EXPECT_EQ(start, help.size()) << "the help ends with a line end";
  }
  EXPECT_NE(
      ProgramHelp(longDir).find("  This copy uses\n"
                                "  /srv/shares/stationery-cupboard-second-floor/quelbrix-data/\n"
                                "  register-of-the-year-2026/\n"),
      std::string::npos)
      << ProgramHelp(longDir);
}

}  // namespace
}  // namespace qb
