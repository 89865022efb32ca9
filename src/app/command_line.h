#pragma once
// The program's own command line: --help, --version and --dir DIR; nothing else is taken.

#include <optional>
#include <string>
#include <string_view>

namespace qb {

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::optional<std::string> dir;  // --dir DIR (or --dir=DIR)
  std::string refusal;             // for Refuse: what was wrong, e.g. "unknown option '-x'"
};

// Reads argv[1] onwards. Help and version win over everything after them; an unknown argument,
// a second --dir or a --dir without a folder is refused.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The one-line usage, for refusals.
std::string ProgramUsageLine();
// The text of --help: usage, options, keys, and where the data lives, naming `dataDir` (the
// folder this copy would use; "" when it cannot be told).
std::string ProgramHelp(std::string_view dataDir);
// The text of --version.
std::string ProgramVersionText();

}  // namespace qb
