/*
 * Turns the command line into a ToolOptions and holds the usage, help and version texts.
 * OptionReader goes through the arguments once from left to right: the first plain word sets the
 * command, and that command decides which further options are taken, so `--json` has to come after
 * `export`. The first refusal, help or version request ends the reading. Otherwise finish() checks
 * the operands and the combinations once everything is known. Dates are brought to YYYY-MM-DD on
 * the way in, so later code can compare them as text and cut them by position.
 */
#include "tool/tool_options.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

#include "options/dir_option.h"
#include "options/wrap_text.h"
#include "sys/version.h"

namespace qb {

namespace {

using Command = ToolOptions::Command;

// The command a word names; Refuse for none.
Command CommandNamed(std::string_view word) {
  // Words must match whole and in lower case: "Check" or "exp" names no command.
  if (word == "check") return Command::Check;
  if (word == "count") return Command::Count;
  if (word == "export") return Command::Export;
  if (word == "import") return Command::Import;
  if (word == "journal") return Command::Journal;
  if (word == "list") return Command::List;
  if (word == "reorder") return Command::Reorder;
  if (word == "report") return Command::Report;
  if (word == "help") return Command::Help;
  return Command::Refuse;
}

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool LeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Digits only, all of them.
bool Digits(std::string_view text) {
  // all_of is true for an empty range, hence the separate test for empty text. The cast is needed
  // because isdigit is undefined for a negative char.
  return !text.empty() && std::ranges::all_of(text, [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// The text must have passed Digits and be short, as neither signs nor overflow are looked at.
// "2024" builds up as 2, 20, 202, 2024.
int Number(std::string_view digits) {
  int n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

// "--item": a log name with or without its ".LOG", in either case.
std::optional<std::string> ItemOption(std::string_view text) {
  std::string name;
  for (const char c : text) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!name.ends_with(".LOG")) name += ".LOG";
  // Eight characters and ".LOG" make 12. "ab12cd34" becomes "AB12CD34.LOG" and passes; "AB12CD3"
  // ends up with 11 and is refused.
  if (name.size() != 12) return std::nullopt;
  // The loop covers the eight characters before the dot; the ending is known to be right already.
  for (std::size_t i = 0; i < 8; ++i)
    if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) return std::nullopt;
  return name;
}

// Reads the command line into a ToolOptions, one argument at a time.
class OptionReader {
 public:
  // Keeps the pointer to the arguments without copying them, so they must outlive the reader.
  OptionReader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  ToolOptions read() {
    // i_ is a member because an option that takes the next argument as its value moves it on, and
    // the loop then goes past that value.
    for (i_ = 1; i_ < argc_ && !done_; ++i_) {
      const std::string_view arg = argv_[i_] ? argv_[i_] : "";
      // A lone "-" is too short to be an option and goes to word(), where it can name standard
      // input. After "--" all arguments are words, even those beginning with a dash.
      if (!optionsEnded_ && arg.size() > 1 && arg.front() == '-')
        option(arg);
      else
        word(arg);
    }
    // A refusal, help or version stands as it is; the operand checks would only replace it with a
    // complaint.
    if (!done_) finish();
    return o_;
  }

 private:
  // Setting done_ stops the loop, so the first mistake on the line is the one reported.
  void refuse(std::string why) {
    o_.command = Command::Refuse;
    o_.refusal = std::move(why);
    done_ = true;
  }
  // Replaces a command already read: `export --help` ends as Help.
  void stopWith(Command command) {
    o_.command = command;
    done_ = true;
  }

  // The options named here work before and after the command. Others are offered to
  // commandOption(), and are unknown if it does not take them.
  void option(std::string_view arg) {
    if (arg == "--") {
      optionsEnded_ = true;
    } else if (arg == "--help" || arg == "-h") {
      stopWith(Command::Help);
    } else if (arg == "--version") {
      stopWith(Command::Version);
    } else if (arg == "--quiet" || arg == "-q") {
      o_.quiet = true;
    } else if (IsDirOption(arg)) {
      std::string why;
      if (!ReadDirOption(argc_, argv_, i_, o_.dir, why)) refuse(std::move(why));
    } else if (!commandOption(arg)) {
      refuse("unknown option '" + std::string(arg) + "'");
    }
  }

  // An option of the command given before it; false for one it does not take.
  bool commandOption(std::string_view arg) {
    // Until a word has named the command, o_.command holds nothing the user chose, so no option
    // can be matched to it.
    if (!haveCommand_) return false;
    const Command c = o_.command;
    if (c == Command::Check && arg == "--repair") {
      o_.repair = true;
    } else if (c == Command::Export && arg == "--movements") {
      o_.movements = true;
    } else if ((c == Command::Export || c == Command::Reorder || c == Command::Report) &&
               arg == "--json") {
      o_.json = true;
    } else if (c == Command::Report && arg == "--by-where-kept") {
      // Taken for any report at this point, since the report's name may still follow, as in
      // `report --by-where-kept movements`. reportOperands() refuses it where it does not belong.
      o_.byWhereKept = true;
    } else if (c == Command::Journal || (c == Command::Report && !arg.starts_with("--item"))) {
      // A report shares the two date options with the journal. Its `--item` is kept out by the
      // condition above and so ends as an unknown option.
      return JournalOption(arg);
    } else {
      return false;
    }
    return true;
  }

  // --item LOGNAME, --from DATE, --to DATE (or --item=LOGNAME, ...); false for another option.
  bool JournalOption(std::string_view arg) {
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // "--from=2024-03-01" splits into "--from" and its value. "--from=" has a value too, an empty
    // one, which is refused as a date instead of the next argument being taken.
    if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (name != "--item" && name != "--from" && name != "--to") return false;
    std::string& field = name == "--item" ? o_.item : name == "--from" ? o_.from : o_.to;
    // An accepted value is never empty, so a filled field means the option was given before.
    if (!field.empty()) {
      refuse("option '" + std::string(name) + "' given twice");
      // True although refused: the option was recognised, and false would make option() overwrite
      // this message with "unknown option".
      return true;
    }
    if (!value) {
      if (i_ + 1 >= argc_ || argv_[i_ + 1] == nullptr) {
        refuse("option '" + std::string(name) + "' needs " +
               (name == "--item" ? "a log name" : "a date"));
        return true;
      }
      // Takes the next argument whatever it looks like: in `--from --to`, the text "--to" is read
      // as the date and refused.
      value = argv_[++i_];
    }
    const std::optional<std::string> read =
        name == "--item" ? ItemOption(*value) : JournalDateOption(*value);
    if (!read) {
      refuse(name == "--item" ? "option '--item' needs a log name such as AB12CD34.LOG, not '" +
                                    std::string(*value) + "'"
                              : "option '" + std::string(name) +
                                    "' needs a date as YYYY-MM-DD or DD/MM/YYYY, not '" +
                                    std::string(*value) + "'");
      return true;
    }
    // Stores the normal form, not what was typed: 09/03/2024 is kept as 2024-03-09.
    field = *read;
    return true;
  }

  // The first word is the command and later ones are kept as operands, which finish() judges once
  // the whole line is read.
  void word(std::string_view arg) {
    if (haveCommand_) {
      operands_.emplace_back(arg);
      return;
    }
    haveCommand_ = true;
    o_.command = CommandNamed(arg);
    if (o_.command == Command::Refuse) refuse("unknown command '" + std::string(arg) + "'");
    // Ends the reading, so in `help report` the second word is never looked at.
    if (o_.command == Command::Help) done_ = true;
  }

  // Runs after the last argument, because options may still follow the operands they must agree
  // with.
  void finish() {
    if (!haveCommand_) return refuse("no command given");
    if (o_.command == Command::Import || o_.command == Command::Count) {
      const std::string name = o_.command == Command::Import ? "import" : "count";
      if (operands_.empty()) return refuse(name + " needs a CSV file ('-' for standard input)");
      if (operands_.size() > 1) return refuse(name + " takes one file");
      o_.file = operands_.front();
    } else if (o_.command == Command::Report) {
      reportOperands();
    } else if (!operands_.empty()) {
      // The remaining commands take no operands; the first one found is named in the message.
      refuse("unexpected argument '" + operands_.front() + "'");
    }
  }

  // report stock|movements|consumption, with the dates each takes.
  void reportOperands() {
    using Report = ToolOptions::Report;
    // Exactly one operand is allowed. The checks below then go from the report's name to the
    // options it may have, and return at the first that fails.
    if (operands_.empty()) return refuse("report needs stock, movements or consumption");
    if (operands_.size() > 1) return refuse("unexpected argument '" + operands_[1] + "'");
    const std::string& name = operands_.front();
    if (name == "stock")
      o_.report = Report::Stock;
    else if (name == "movements")
      o_.report = Report::Movements;
    else if (name == "consumption")
      o_.report = Report::Consumption;
    else
      return refuse("unknown report '" + name + "' (stock, movements or consumption)");
    // True when either date is given, so one date alone already counts for stock and consumption.
    const bool dated = !o_.from.empty() || !o_.to.empty();
    if (o_.report == Report::Stock && dated) return refuse("report stock takes no dates");
    if (o_.report != Report::Stock && o_.byWhereKept)
      return refuse("only report stock takes --by-where-kept");
    if (o_.report == Report::Movements && (o_.from.empty() || o_.to.empty()))
      return refuse("report movements needs --from DATE and --to DATE");
    // With neither date, both fields stay empty and ReportCommand falls back on the last twelve
    // months.
    if (o_.report == Report::Consumption && dated && (o_.from.empty() || o_.to.empty()))
      return refuse("report consumption takes both --from and --to, or neither");
    // Both as YYYY-MM-DD: ordered as the days are.
    if (o_.from > o_.to) return refuse("the --from date lies after the --to date");
    if (o_.report == Report::Consumption && !o_.from.empty()) {
      // Counts calendar months with both ends included, whatever the days: 2023-11-15 to
      // 2024-02-03 gives 12 + 2 - 11 + 1 = 4, November to February.
      const int months = (std::stoi(o_.to.substr(0, 4)) - std::stoi(o_.from.substr(0, 4))) * 12 +
                         std::stoi(o_.to.substr(5, 2)) - std::stoi(o_.from.substr(5, 2)) + 1;
      // January 2014 to December 2023 is exactly 120 and passes; one month more is refused. Each
      // month becomes a column of the report.
      if (months > 120) return refuse("report consumption covers at most 120 months");
    }
  }

  int argc_;
  const char* const* argv_;
  // Starts at 1 because argument 0 is the program's own name.
  int i_ = 1;
  ToolOptions o_;
  bool haveCommand_ = false;
  // Set by "--" and never reset.
  bool optionsEnded_ = false;
  // Set once the outcome is settled; stops the loop and skips finish().
  bool done_ = false;
  std::vector<std::string> operands_;
};

}  // namespace

// Accepts a date in either of two forms and returns it as YYYY-MM-DD, or nullopt when the form is
// wrong or the calendar has no such day.
std::optional<std::string> JournalDateOption(std::string_view text) {
  // The places of year, month and day in each form.
  struct Form {
    std::size_t year, month, day;
    char separator;
    std::size_t first, second;  // where the separators stand
  };
  constexpr Form Iso{0, 5, 8, '-', 4, 7};
  // In 09/03/2024 the day starts at 0, the month at 3 and the year at 6, with slashes at 2 and 5.
  constexpr Form Ours{6, 3, 0, '/', 2, 5};
  // Both forms are ten characters long. Testing this first keeps the indexing below inside the
  // text and demands leading zeros: 9/3/2024 is refused.
  if (text.size() != 10) return std::nullopt;
  const Form* form = nullptr;
  // Both separators must fit the same form, so 2024-03/09 matches neither.
  for (const Form* f : {&Iso, &Ours})
    if (text[f->first] == f->separator && text[f->second] == f->separator) form = f;
  if (form == nullptr) return std::nullopt;
  const std::string_view y = text.substr(form->year, 4);
  const std::string_view m = text.substr(form->month, 2);
  const std::string_view d = text.substr(form->day, 2);
  if (!Digits(y) || !Digits(m) || !Digits(d)) return std::nullopt;
  const int year = Number(y);
  const int month = Number(m);
  const int day = Number(d);
  constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be checked before it is used as an index into Days.
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  // February gets its extra day here: 2024-02-29 passes and 2023-02-29 is refused.
  if (day > Days[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0)) return std::nullopt;
  // Puts the original digits together again, which keeps leading zeros and a width of ten, as
  // comparing dates as text requires.
  return std::string(y) + "-" + std::string(m) + "-" + std::string(d);
}

// Mistakes come back in the result, as the command Refuse with the reason in `refusal`. An empty
// command line gives "no command given".
ToolOptions ParseToolOptions(int argc, const char* const* argv) {
  return OptionReader(argc, argv).read();
}

// RunTool prints this under the reason when it refuses a command line, so it ends with its own
// line break.
std::string ToolUsageLine() {
  return "Usage: quelbrix-tool [--dir DIR] [--quiet] check [--repair] |\n"
         "                     export [--movements] [--json] | import FILE.csv |\n"
         "                     count FILE.csv | list |\n"
         "                     reorder [--json] |\n"
         "                     report stock [--by-where-kept] [--json] |\n"
         "                     report movements --from DATE --to DATE [--json] |\n"
         "                     report consumption [--from DATE --to DATE] [--json] |\n"
         "                     journal [--item LOGNAME] [--from DATE] [--to DATE] |\n"
         "                     --help | --version\n";
}

// `dataDir` may be empty, as it is when RunTool could not choose a folder; help is still given
// then, without the line that names the folder.
std::string ToolHelp(const std::string& dataDir) {
  std::string text =
      "Usage: quelbrix-tool [--dir DIR] [--quiet] COMMAND\n"
      "\n"
      "Checks, exports, imports and lists the register of Quelbrix, the stock register\n"
      "for office stationery, books stocktakes into it and prints its journal, without\n"
      "the full-screen program.\n"
      "\n"
      "Commands:\n"
      "  check            report each problem of the register, its logs, the side\n"
      "                   files kept by log name (QUELBX.ITM, QUELBX.STK: lines no\n"
      "                   item has, repeated or unreadable) and the journal (lines\n"
      "                   that cannot be read or were cut short) on a line\n"
      "  check --repair   back the register, the logs it touches and the side files\n"
      "                   up, mend what is safe to mend (the side files lose the lines\n"
      "                   no item has and the repeated ones; the journal is left as\n"
      "                   it is), and list what is left for a person\n"
      "  export           the items as CSV: item, description, quantity, date added\n"
      "                   (as stored and ISO 8601), log name, minimum, order up to,\n"
      "                   where kept, last counted (blank where there is none)\n"
      "  export --movements\n"
      "                   every movement line of every log as CSV: item, description,\n"
      "                   date (as stored and ISO 8601), remark, in, out, balance\n"
      "  export --json    the same as JSON (with or without --movements)\n"
      "  import FILE.csv  add the items of a CSV file with the columns description and\n"
      "                   quantity (and, optional, minimum, order_up_to, where_kept),\n"
      "                   each with its log, as Add does; all or nothing\n"
      "                   ('-' reads standard input); each goes on the journal\n"
      "  count FILE.csv   book the counts of a CSV file with the columns log_name or\n"
      "                   description, counted and (optional) remark, each as the\n"
      "                   program's Count books one; every row is checked first, and\n"
      "                   nothing is booked when one is refused ('-': standard input)\n"
      "  list             the sorted item list as the item picker shows it\n"
      "  reorder          the items at or below their minimum as CSV, as the item\n"
      "                   picker sorts them: description, log name, on hand, minimum,\n"
      "                   order up to, to order, where kept\n"
      "  reorder --json   the same as JSON\n"
      "  report stock     the stock list as CSV, as the item picker sorts it: item,\n"
      "                   description, on hand, minimum, where kept, date added (as\n"
      "                   stored and ISO 8601), log name; --by-where-kept sorts it by\n"
      "                   where the items are kept\n"
      "  report movements --from DATE --to DATE\n"
      "                   per item with a movement in the period or a balance: its\n"
      "                   opening balance, in, out, closing balance and movements\n"
      "  report consumption [--from DATE --to DATE]\n"
      "                   per item the goods out of each month of the period (the\n"
      "                   last twelve months), with the total and the monthly average\n"
      "  report ... --json\n"
      "                   the same as JSON, with the period, the totals and what was\n"
      "                   skipped\n"
      "  journal          the journal of changes (QUELBX.JNL), one change a line,\n"
      "                   tab-separated after a line naming the columns: time,\n"
      "                   login, host, operation, item (log name), description,\n"
      "                   quantity before and after, remark\n"
      "  journal --item LOGNAME\n"
      "                   only the changes of one item (AB12CD34.LOG or AB12CD34)\n"
      "  journal --from DATE, --to DATE\n"
      "                   only the changes made from or up to that day, inclusive\n"
      "                   (the desk's local date; DATE as YYYY-MM-DD or DD/MM/YYYY)\n"
      "\n"
      "Options:\n"
      "  --dir DIR        work on the register in the folder DIR\n"
      "  -q, --quiet      show no progress (import, count, check, export --movements\n"
      "                   and the reports over the logs say on standard error how\n"
      "                   far they have come, when a terminal)\n"
      "  -h, --help       show this help and exit\n"
      "  --version        show the version and exit\n"
      "\n"
      "The register is found as the program finds it: in the folder of the program\n"
      "file when it holds a register, or when it can be written and is neither an\n"
      "installed copy's bin folder (one with ../share/quelbrix/ beside it) nor a\n"
      "build tree (a folder CMake built: it holds CMakeCache.txt); otherwise in\n"
      "$XDG_DATA_HOME/quelbrix/ (by default ~/.local/share/quelbrix/).\n";
  // A long path breaks after a "/", so that every line fits the terminal.
  if (!dataDir.empty()) text += WrapText("This copy uses " + dataDir + "\n");
  // Added separately so that it stays last, after the optional line about the folder.
  text +=
      "\n"
      "Exit status: 0 done (check: no problem found), 1 problems found or rows\n"
      "refused, 2 wrong usage, 3 the register could not be used.\n";
  return text;
}

std::string ToolVersionText() {
  return "quelbrix-tool " + std::string(ProgramVersion) + "\n";
}

}  // namespace qb
