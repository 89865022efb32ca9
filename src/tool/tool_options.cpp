#include "tool/tool_options.h"

#include <string_view>
#include <vector>

#include "sys/version.h"

namespace qb {

ToolOptions ParseToolOptions(int argc, const char* const* argv) {
  using Command = ToolOptions::Command;
  ToolOptions o;
  auto refuse = [&o](std::string why) {
    o.command = Command::Refuse;
    o.refusal = std::move(why);
    return o;
  };
  bool haveCommand = false;
  bool optionsEnded = false;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
      if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--help" || arg == "-h") {
        o.command = Command::Help;
        return o;
      } else if (arg == "--version") {
        o.command = Command::Version;
        return o;
      } else if (arg == "--dir" || arg.substr(0, 6) == "--dir=") {
        std::string dir;
        if (arg == "--dir") {
          if (i + 1 >= argc || !argv[i + 1]) return refuse("option '--dir' needs a folder");
          dir = argv[++i];
        } else {
          dir = std::string(arg.substr(6));
        }
        if (dir.empty()) return refuse("option '--dir' needs a folder");
        if (o.dir) return refuse("option '--dir' given twice");
        o.dir = std::move(dir);
      } else if (haveCommand && o.command == Command::Check && arg == "--repair") {
        o.repair = true;
      } else if (haveCommand && o.command == Command::Export && arg == "--movements") {
        o.movements = true;
      } else if (haveCommand && o.command == Command::Export && arg == "--json") {
        o.json = true;
      } else {
        return refuse("unknown option '" + std::string(arg) + "'");
      }
      continue;
    }
    if (!haveCommand) {
      haveCommand = true;
      if (arg == "check") {
        o.command = Command::Check;
      } else if (arg == "export") {
        o.command = Command::Export;
      } else if (arg == "import") {
        o.command = Command::Import;
      } else if (arg == "list") {
        o.command = Command::List;
      } else if (arg == "help") {
        o.command = Command::Help;
        return o;
      } else {
        return refuse("unknown command '" + std::string(arg) + "'");
      }
      continue;
    }
    operands.emplace_back(arg);
  }
  if (!haveCommand) return refuse("no command given");
  if (o.command == Command::Import) {
    if (operands.empty()) return refuse("import needs a CSV file ('-' for standard input)");
    if (operands.size() > 1) return refuse("import takes one file");
    o.file = operands.front();
  } else if (!operands.empty()) {
    return refuse("unexpected argument '" + operands.front() + "'");
  }
  return o;
}

std::string ToolUsageLine() {
  return "Usage: quelbrix-tool [--dir DIR] check [--repair] | export [--movements] [--json] |\n"
         "                     import FILE.csv | list | --help | --version\n";
}

std::string ToolHelp(const std::string& dataDir) {
  std::string text =
      "Usage: quelbrix-tool [--dir DIR] COMMAND\n"
      "\n"
      "Checks, exports, imports and lists the register of Quelbrix, the stock register for\n"
      "office stationery, without its full-screen program.\n"
      "\n"
      "Commands:\n"
      "  check            report each problem of the register and its logs on a line\n"
      "  check --repair   back the register and the logs it touches up, mend what is safe\n"
      "                   to mend, and list what is left for a person\n"
      "  export           the items as CSV: item, description, quantity, date added (as\n"
      "                   stored and ISO 8601), log name\n"
      "  export --movements\n"
      "                   every movement line of every log as CSV: item, description, date\n"
      "                   (as stored and ISO 8601), remark, in, out, balance\n"
      "  export --json    the same as JSON (with or without --movements)\n"
      "  import FILE.csv  add the items of a CSV file with the columns description and\n"
      "                   quantity, each with its log, as Add does; all or nothing\n"
      "                   ('-' reads standard input)\n"
      "  list             the sorted item list as the item picker shows it\n"
      "\n"
      "Options:\n"
      "  --dir DIR        work on the register in the folder DIR\n"
      "  -h, --help       show this help and exit\n"
      "  --version        show the version and exit\n"
      "\n"
      "The register is found as the program finds it: in the folder of the program file when\n"
      "it holds a register or can be written, otherwise in $XDG_DATA_HOME/quelbrix/ (by\n"
      "default ~/.local/share/quelbrix/).\n";
  if (!dataDir.empty()) text += "This copy uses " + dataDir + "\n";
  text +=
      "\n"
      "Exit status: 0 done (check: no problem found), 1 problems found or rows refused,\n"
      "2 wrong usage, 3 the register could not be used.\n";
  return text;
}

std::string ToolVersionText() {
  return "quelbrix-tool " + std::string(ProgramVersion) + "\n";
}

}  // namespace qb
