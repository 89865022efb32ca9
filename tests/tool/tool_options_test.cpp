// The companion's command line: each command with its options, --dir anywhere, and refusals.

#include "tool/tool_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb {
namespace {

using Command = ToolOptions::Command;

// Puts the program's name in front, as main() gets it, so that an empty list arrives as a count of
// 1. The vector is a copy, which leaves the caller's case as it was. No null pointer follows the
// last argument, so the parser has to stop at the count.
ToolOptions Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "quelbrix-tool");
  return ParseToolOptions(static_cast<int>(args.size()), args.data());
}

// Joins the arguments for a failure message. The space after the last one keeps it apart from a
// refusal printed right behind it.
std::string Shown(const std::vector<const char*>& args) {
  std::string s;
  for (const char* a : args) s += std::string(a) + " ";
  return s;
}

// The fields a case does not set must keep their defaults, so an option that leaks into another
// field fails here too. Help and version win over the rest of the line: "list --help" is Help, and
// "--version bogus" is Version although bogus is no command.
TEST(ToolOptionsTest, ReadsEachCommandAndItsOptions) {
  struct Case {
    std::vector<const char*> args;
    Command command;
    // Empty when --dir is not given, which is different from a folder with an empty name. The
    // folder may come before or after the command, as the next argument or behind "=".
    std::optional<std::string> dir;
    bool repair, movements, json;
    // "-" is kept as it was typed. After "--" a name may begin with a dash: "-x.csv" is then a
    // file and not an unknown option.
    std::string file;
  } cases[] = {
      {{"check"}, Command::Check, std::nullopt, false, false, false, ""},
      {{"check", "--repair"}, Command::Check, std::nullopt, true, false, false, ""},
      {{"--dir", "/d", "check"}, Command::Check, "/d", false, false, false, ""},
      {{"check", "--dir=/d"}, Command::Check, "/d", false, false, false, ""},
      {{"export"}, Command::Export, std::nullopt, false, false, false, ""},
      {{"export", "--json", "--movements"}, Command::Export, std::nullopt, false, true, true, ""},
      {{"import", "items.csv"}, Command::Import, std::nullopt, false, false, false, "items.csv"},
      {{"import", "-"}, Command::Import, std::nullopt, false, false, false, "-"},
      {{"import", "--", "-x.csv"}, Command::Import, std::nullopt, false, false, false, "-x.csv"},
      {{"count", "stock.csv"}, Command::Count, std::nullopt, false, false, false, "stock.csv"},
      {{"--quiet", "count", "-"}, Command::Count, std::nullopt, false, false, false, "-"},
      {{"list", "--dir", "/d"}, Command::List, "/d", false, false, false, ""},
      {{"reorder"}, Command::Reorder, std::nullopt, false, false, false, ""},
      {{"reorder", "--json"}, Command::Reorder, std::nullopt, false, false, true, ""},
      {{"help"}, Command::Help, std::nullopt, false, false, false, ""},
      {{"list", "--help"}, Command::Help, std::nullopt, false, false, false, ""},
      {{"--version", "bogus"}, Command::Version, std::nullopt, false, false, false, ""},
  };
  for (const Case& c : cases) {
    const ToolOptions o = Parse(c.args);
    // The refusal is printed as well, since a case that fails here was probably refused, and the
    // reason tells why.
    EXPECT_EQ(o.command, c.command) << Shown(c.args) << o.refusal;
    EXPECT_EQ(o.dir, c.dir) << Shown(c.args);
    EXPECT_EQ(o.repair, c.repair) << Shown(c.args);
    EXPECT_EQ(o.movements, c.movements) << Shown(c.args);
    EXPECT_EQ(o.json, c.json) << Shown(c.args);
    EXPECT_EQ(o.file, c.file) << Shown(c.args);
  }
}

// An option belongs to its command and counts only after it: "check --repair" is taken, but
// "--repair check" is refused, as is "list --repair". An option without its value, "--dir="
// included, gets a different reason from one whose value has the wrong form.
TEST(ToolOptionsTest, RefusesWhatItDoesNotKnowWithTheReason) {
  struct Case {
    std::vector<const char*> args;
    // Compared as a whole, so the wording is part of what is tested, with the offending argument
    // in quotes.
    std::string refusal;
  } cases[] = {
      {{}, "no command given"},
      {{"--dir", "/d"}, "no command given"},
      {{"remove"}, "unknown command 'remove'"},
      {{"list", "--repair"}, "unknown option '--repair'"},
      {{"list", "--json"}, "unknown option '--json'"},
      {{"reorder", "--movements"}, "unknown option '--movements'"},
      {{"--repair", "check"}, "unknown option '--repair'"},
      {{"export", "--csv"}, "unknown option '--csv'"},
      {{"import"}, "import needs a CSV file ('-' for standard input)"},
      {{"import", "a.csv", "b.csv"}, "import takes one file"},
      {{"count"}, "count needs a CSV file ('-' for standard input)"},
      {{"count", "a.csv", "b.csv"}, "count takes one file"},
      {{"count", "--json", "a.csv"}, "unknown option '--json'"},
      {{"list", "extra"}, "unexpected argument 'extra'"},
      {{"list", "--dir"}, "option '--dir' needs a folder"},
      {{"--dir=", "list"}, "option '--dir' needs a folder"},
      {{"--dir", "/a", "list", "--dir", "/b"}, "option '--dir' given twice"},
      {{"list", "--item", "AAAAAAA1.LOG"}, "unknown option '--item'"},
      {{"journal", "--item"}, "option '--item' needs a log name"},
      {{"journal", "--to"}, "option '--to' needs a date"},
      {{"journal", "--item", "SHORT"},
       "option '--item' needs a log name such as AB12CD34.LOG, not 'SHORT'"},
      {{"journal", "--item", "AB-2CD34.LOG"},
       "option '--item' needs a log name such as AB12CD34.LOG, not 'AB-2CD34.LOG'"},
      {{"journal", "--from", "2026-12-25", "--from", "2026-12-26"}, "option '--from' given twice"},
      {{"journal", "--from", "25.12.2026"},
       "option '--from' needs a date as YYYY-MM-DD or DD/MM/YYYY, not '25.12.2026'"},
      {{"journal", "extra"}, "unexpected argument 'extra'"},
  };
  for (const Case& c : cases) {
    const ToolOptions o = Parse(c.args);
    // Even when a valid command was read first, as in "list extra", the result is Refuse and not
    // that command. Callers can therefore go by the command alone.
    EXPECT_EQ(o.command, Command::Refuse) << Shown(c.args);
    EXPECT_EQ(o.refusal, c.refusal) << Shown(c.args);
  }
}

// Values come out in one form, however they were typed: "ab12cd34" becomes "AB12CD34.LOG", in
// capitals and with its ending, and "31/12/2026" becomes "2026-12-31".
TEST(ToolOptionsTest, JournalTakesAnItemAndDaysInEitherForm) {
  const struct {
    std::vector<const char*> args;
    // Empty where the option was not given, so "journal" alone sets no limit on item or days.
    std::string item, from, to;
  } cases[] = {
      {{"journal"}, "", "", ""},
      {{"journal", "--item", "AB12CD34.LOG"}, "AB12CD34.LOG", "", ""},
      {{"journal", "--item=ab12cd34"}, "AB12CD34.LOG", "", ""},
      {{"journal", "--from", "2026-12-01", "--to", "31/12/2026"}, "", "2026-12-01", "2026-12-31"},
      {{"--dir", "/d", "journal", "--to=29/02/2028"}, "", "", "2028-02-29"},
  };
  for (const auto& c : cases) {
    const ToolOptions o = Parse(c.args);
    EXPECT_EQ(o.command, Command::Journal) << Shown(c.args) << o.refusal;
    EXPECT_EQ(o.item, c.item) << Shown(c.args);
    EXPECT_EQ(o.from, c.from) << Shown(c.args);
    EXPECT_EQ(o.to, c.to) << Shown(c.args);
  }
}

// Leap years follow the full rule: 29 February exists in 2024 and in 2000, which 400 divides, but
// not in 1900 or 2026. The form is strict too: "2026-1-05" lacks a digit, "2026/12/25" and
// "25-12-2026" mix the separators of the two forms, and "+026-12-25" has a sign where a digit
// belongs.
TEST(ToolOptionsTest, JournalDatesAreDaysOfTheCalendar) {
  const struct {
    const char* text;
    std::optional<std::string> date;
  } cases[] = {
      {"2026-12-25", "2026-12-25"}, {"25/12/2026", "2026-12-25"}, {"29/02/2024", "2024-02-29"},
      {"2000-02-29", "2000-02-29"}, {"1900-02-29", std::nullopt}, {"29/02/2026", std::nullopt},
      {"2026-13-01", std::nullopt}, {"2026-04-31", std::nullopt}, {"00/01/2026", std::nullopt},
      {"2026-1-05", std::nullopt},  {"2026/12/25", std::nullopt}, {"25-12-2026", std::nullopt},
      {"+026-12-25", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(JournalDateOption(c.text), c.date) << c.text;
}

// Every line fits a terminal of 80 columns, however long the folder in use: a long path breaks
// after a "/".
TEST(ToolOptionsTest, EveryLineOfTheHelpFits79Columns) {
  // 85 characters in all, too long for one line. The first literal has 59, so the break after
  // "quelbrix-data/" leaves two parts that both fit.
  const std::string longDir =
      "/srv/shares/stationery-cupboard-second-floor/quelbrix-data/"
      "register-of-the-year-2026/";
  // Without a folder, with a short one, and with one that has to be broken.
  for (const std::string& dir :
       {std::string(), std::string("/home/ann/.local/share/quelbrix/"), longDir}) {
    const std::string help = ToolHelp(dir);
    std::size_t start = 0;
    // Measures from the start of a line up to its line end, which is not counted. After the last
    // line end, start is one past it.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
      EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    // The loop skips text that has no line end after it, so this also proves that no last line
    // went unmeasured.
    EXPECT_EQ(start, help.size()) << "the help ends with a line end";
  }
  // The breaks add nothing to the path: the two parts put together are the folder again, with no
  // indent or hyphen.
  EXPECT_NE(ToolHelp(longDir).find("This copy uses\n"
                                   "/srv/shares/stationery-cupboard-second-floor/quelbrix-data/\n"
                                   "register-of-the-year-2026/\n"),
            std::string::npos)
      << ToolHelp(longDir);
}

}  // namespace
}  // namespace qb

namespace qb {
namespace {

// Which dates are needed depends on the report: stock has none, movements has both, consumption
// has both or neither. The period from 01/01/2016 to 31/12/2025 is exactly 120 months, the longest
// that consumption takes.
TEST(ToolOptionsTest, ReportTakesItsNameAndTheDatesEachReportNeeds) {
  using Report = ToolOptions::Report;
  struct Case {
    std::vector<const char*> args;
    Report report;
    // In the year-first form whichever way they were typed, and empty when not given, as with the
    // journal.
    std::string from, to;
    bool byWhereKept, json;
  } const cases[] = {
      {{"report", "stock"}, Report::Stock, "", "", false, false},
      {{"report", "stock", "--by-where-kept", "--json"}, Report::Stock, "", "", true, true},
      {{"report", "movements", "--from", "01/03/2026", "--to=2026-03-31"},
       Report::Movements,
       "2026-03-01",
       "2026-03-31",
       false,
       false},
      {{"report", "consumption"}, Report::Consumption, "", "", false, false},
      {{"report", "consumption", "--from", "01/01/2016", "--to", "31/12/2025"},
       Report::Consumption,
       "2016-01-01",
       "2025-12-31",
       false,
       false},
      {{"report", "consumption", "--from", "2025-11-15", "--to", "10/02/2026", "--json"},
       Report::Consumption,
       "2025-11-15",
       "2026-02-10",
       false,
       true},
  };
  for (const Case& c : cases) {
    const ToolOptions o = Parse(c.args);
    const std::string shown = Shown(c.args);
    EXPECT_EQ(o.command, ToolOptions::Command::Report) << shown << o.refusal;
    EXPECT_EQ(o.report, c.report) << shown;
    EXPECT_EQ(o.from, c.from) << shown;
    EXPECT_EQ(o.to, c.to) << shown;
    EXPECT_EQ(o.byWhereKept, c.byWhereKept) << shown;
    EXPECT_EQ(o.json, c.json) << shown;
  }
}

// These are the other side of the limits above. One day more than the 120 months, up to
// 01/01/2026, is refused. So are one date without the other, a period that runs backwards, and
// 31/02/2026, which is reported as a wrong value of --from and not as a wrong period.
TEST(ToolOptionsTest, ReportRefusesAWrongNameOrPeriodWithTheReason) {
  struct Case {
    std::vector<const char*> args;
    std::string refusal;
  } const cases[] = {
      {{"report"}, "report needs stock, movements or consumption"},
      {{"report", "stock", "list"}, "unexpected argument 'list'"},
      {{"report", "sales"}, "unknown report 'sales' (stock, movements or consumption)"},
      {{"report", "movements"}, "report movements needs --from DATE and --to DATE"},
      {{"report", "movements", "--from", "01/03/2026"},
       "report movements needs --from DATE and --to DATE"},
      {{"report", "consumption", "--to", "01/03/2026"},
       "report consumption takes both --from and --to, or neither"},
      {{"report", "movements", "--from", "01/04/2026", "--to", "31/03/2026"},
       "the --from date lies after the --to date"},
      {{"report", "movements", "--from", "31/02/2026", "--to", "31/03/2026"},
       "option '--from' needs a date as YYYY-MM-DD or DD/MM/YYYY, not '31/02/2026'"},
      {{"report", "stock", "--from", "01/03/2026"}, "report stock takes no dates"},
      {{"report", "consumption", "--from", "01/01/2016", "--to", "01/01/2026"},
       "report consumption covers at most 120 months"},
      {{"report", "movements", "--by-where-kept", "--from", "01/03/2026", "--to", "31/03/2026"},
       "only report stock takes --by-where-kept"},
      {{"report", "stock", "--item", "AAAAAAA1.LOG"}, "unknown option '--item'"},
      {{"report", "stock", "--movements"}, "unknown option '--movements'"},
  };
  // Options of other commands stay unknown here: --item belongs to journal and --movements to
  // export. --by-where-kept is known to report, so with movements it gets a reason of its own.
  for (const Case& c : cases) {
    const ToolOptions o = Parse(c.args);
    EXPECT_EQ(o.command, Command::Refuse) << Shown(c.args);
    EXPECT_EQ(o.refusal, c.refusal) << Shown(c.args);
  }
}

}  // namespace
}  // namespace qb
