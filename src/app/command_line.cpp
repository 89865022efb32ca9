/*
 * Reads the program's arguments into a CommandLine and builds the texts for usage, help and
 * version. Parsing goes from left to right and stops at the first argument that settles the
 * outcome: help, version or a refusal. When none does, the action stays Run, with the folder if
 * one was named. Nothing is printed here; the caller gets the texts as strings.
 */
#include "app/command_line.h"

#include "options/dir_option.h"
#include "options/wrap_text.h"
#include "sys/version.h"

namespace qb {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // Returns a copy of line as it stands, so a folder taken from an earlier --dir is still in it
  // beside the refusal.
  auto refuse = [&line](std::string why) {
    line.action = CommandLine::Action::Refuse;
    line.refusal = std::move(why);
    return line;
  };
  // Starts after the program's own name, so a call without arguments, or with argc 0, skips the
  // loop and yields Run.
  for (int i = 1; i < argc; ++i) {
    // A null entry is read as an empty argument, since a string_view must not be built from a null
    // pointer.
    const std::string_view arg = argv[i] ? argv[i] : "";
    // The first deciding argument wins: "--help -x" gives Help, but "-x --help" is refused at -x
    // before the help option is seen.
    if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (arg == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    // This test has to come before the one for a leading dash, which would refuse --dir as an
    // unknown option.
    if (IsDirOption(arg)) {
      std::string why;
      if (!ReadDirOption(argc, argv, i, line.dir, why)) return refuse(std::move(why));
    } else if (!arg.empty() && arg.front() == '-') {
      return refuse("unknown option '" + std::string(arg) + "'");
    } else {
      // An empty argument ends up here too, because the test above checks for it before calling
      // front(); it is refused as ''.
      return refuse("unexpected argument '" + std::string(arg) + "'");
    }
  }
  return line;
}

std::string ProgramUsageLine() {
  return "Usage: quelbrix [--dir DIR] | --help | --version\n";
}

std::string ProgramHelp(std::string_view dataDir) {
  // The keys below are written out by hand, not taken from the command table, so a key changed
  // there has to be changed here as well.
  std::string text =
      "Usage: quelbrix [--dir DIR]\n"
      "       quelbrix --help | --version\n"
      "\n"
      "A stock register for office stationery, full-screen in the terminal: add, edit,\n"
      "remove and list items, record goods in and out, view and print each item's log,\n"
      "and report the stock, the movements over a period and the consumption by month.\n"
      "\n"
      "Options:\n"
      "  --dir DIR   keep the register, the logs and the palettes in the folder DIR\n"
      "  -h, --help  show this help and exit\n"
      "  --version   show the version and exit\n"
      "\n"
      "Keys:\n"
      "  F10         the menu bar (Alt+S opens Stationery, Alt+R Record)\n"
      "  Alt+P       the Reports menu: the stock list, the movements over a period and\n"
      "              the consumption by month, in a window or printed\n"
      "  F9          list the items; in the list, on the highlighted item: F2 In,\n"
      "              F3 Out, F4 Edit, F7 Count, F8 Remove, Ctrl+O Correct, Ctrl+L\n"
      "              Levels, Ctrl+V View Log, Ctrl+P Print Log\n"
      "  F2, F3      goods in, goods out\n"
      "  F1          About\n"
      "  F11         every key and what it does\n"
      "  F5, F6      zoom, next window\n"
      "  Alt+F3      close the active log window\n"
      "  Alt+X       exit\n"
      "\n"
      "Where the data lives:\n"
      "  QUELBX.DAT (the register), one XXXXXXXX.LOG per item (its movement log) and\n"
      "  the *.PAL palettes, QUELBX.PAL loaded at every start, are kept in the\n"
      "  program's own folder when it holds a register, or when it can be written and\n"
      "  is neither an installed copy's bin folder (one with ../share/quelbrix/ beside\n"
      "  it) nor a build tree (a folder CMake built: it holds CMakeCache.txt);\n"
      "  otherwise in $XDG_DATA_HOME/quelbrix/ (by default ~/.local/share/quelbrix/),\n"
      "  made at the first start with the shipped palettes copied in. --dir DIR\n"
      "  overrides both.\n";
  // A long path breaks after a "/", so that every line fits the terminal.
  if (!dataDir.empty())
    text += WrapText("  This copy uses " + std::string(dataDir) + "\n", kShellWidth, "  ");
  text +=
      "\n"
      "See also quelbrix-tool(1), which checks, exports, imports and lists the\n"
      "register.\n";
  return text;
}

std::string ProgramVersionText() {
  return "quelbrix " + std::string(ProgramVersion) + "\n";
}

}  // namespace qb
