#pragma once
// The companion's command line: quelbrix-tool [--dir DIR] COMMAND [OPTIONS].

#include <optional>
#include <string>
#include <string_view>

namespace qb {

// Exit codes of the companion.
inline constexpr int ExitDone = 0;      // done; for check: no problem found
inline constexpr int ExitProblems = 1;  // check found problems; import refused rows; data skipped
inline constexpr int ExitUsage = 2;     // the command line was wrong
inline constexpr int ExitCannot = 3;    // the register could not be used (missing, busy, failing)

struct ToolOptions {
  enum class Command {
    Check,
    Count,
    Export,
    Import,
    Journal,
    List,
    Reorder,
    Report,
    Help,
    Version,
    Refuse
  };
  Command command = Command::Refuse;
  std::optional<std::string> dir;  // --dir DIR, before or after the command
  bool quiet = false;              // --quiet: no progress on standard error
  bool repair = false;             // check --repair
  bool movements = false;          // export --movements
  bool json = false;               // export, reorder, report --json
  std::string file;                // import FILE, count FILE ("-": standard input)
  std::string item;                // journal --item LOGNAME, upper case with ".LOG"; "": all
  std::string from, to;            // journal/report --from/--to DATE, as YYYY-MM-DD; "": open
  enum class Report { Stock, Movements, Consumption };
  Report report = Report::Stock;  // report stock|movements|consumption
  bool byWhereKept = false;       // report stock --by-where-kept
  std::string refusal;            // for Refuse: what was wrong
};

// Reads argv[1] onwards. --help (or the command "help") and --version win over everything after
// them; "--" ends the options, so that a file named "-x" can be imported.
ToolOptions ParseToolOptions(int argc, const char* const* argv);

// A date as --from and --to take it, YYYY-MM-DD or DD/MM/YYYY, as YYYY-MM-DD; nothing when it
// is neither or no day of the calendar.
std::optional<std::string> JournalDateOption(std::string_view text);

// The short usage, for refusals.
std::string ToolUsageLine();
// The text of --help, naming `dataDir` (the folder the commands would use; "" when unknown).
std::string ToolHelp(const std::string& dataDir);
std::string ToolVersionText();

}  // namespace qb
