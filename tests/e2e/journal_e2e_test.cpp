// The journal in a real terminal: a count booked through Record, Count... and an In are on the
// journal, and quelbrix-tool journal prints it, with its filters by item and by day, naming a
// damaged line by the journal's path and line number.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/program_test.h"
#include "e2e/run_command.h"
#include "journal/journal_line.h"
#include "logs/log_writer.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

using qb::test::MakeRecord;
using qb::test::RegisterBytes;

// Text counts as a line only once a newline ends it: "a\nb\n" gives a and b, but "a\nb" gives only
// a. Output whose last row lacks its newline therefore comes out one line short.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// Empty fields are kept, and the rest after the last tab is added even when it is empty. A row
// with no remark, ending in a tab, thus still gives nine fields.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
    fields.push_back(line.substr(at, tab - at));
  fields.push_back(line.substr(at));
  return fields;
}

// Used both ways: as the first line of the journal the second test writes by hand, and as the
// first line expected from the tool.
const std::string Header = "Time\tLogin\tHost\tOperation\tItem\tDescription\tBefore\tAfter\tRemark";

class JournalE2E : public ProgramTest {
 protected:
  // Runs the tool on the test's own folder, so it reads the journal that the program, or the test
  // itself, left there. The arguments given come after the subcommand.
  CommandResult tool(std::vector<std::string> args) {
    std::vector<std::string> argv = {QB_TOOL, "--dir", folder.path().string(), "journal"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, folder.path());
  }
  const qb::StockRecord stapler_ = MakeRecord("AAAAAAA1.LOG", "Stapler", 10);
};

TEST_F(JournalE2E, ACountIsBookedAsTheDifferenceAndJournaledAndTheToolPrintsIt) {
  writeRegister({stapler_, MakeRecord("AAAAAAA2.LOG", "Glue", 3)});
  start();
  // F2 on Glue: 4 in.
  tmux->keys("F2");
  expect("Stationery List");
  pick("Glue");
  expect("Remark");
  tmux->text("4");
  tmux->keys("Enter");
  // The dialog has to be closed before the next menu keys are sent, or they could land in it.
  gone("Remark");
  // Record, Count... on Stapler: never counted, 10 on hand; 7 counted.
  choose("M-r", "c", "Stationery List");
  pick("Stapler");
  expect("Last counted  never");
  expect("On hand       10");
  tmux->text("7");
  tmux->keys("Tab");
  tmux->text("shelf B");
  tmux->keys("Enter");
  gone("Last counted");
  // Counted again: the count just made is the last, and the book is right.
  choose("M-r", "c", "Stationery List");
  pick("Stapler");
  expect("On hand       7");
  // Both conditions are tested on one and the same screen. The absence of "never" alone would
  // already hold before the dialog is drawn.
  ASSERT_TRUE(tmux->waitFor([](const std::string& s) {
    return s.find("Last counted  ") != std::string::npos && s.find("never") == std::string::npos;
  })) << tmux->screen();
  tmux->text("7");
  tmux->keys("Enter");
  gone("Last counted");
  quit();

  // Both items end at 7: Stapler because 7 were counted, Glue because 3 and 4 in make 7.
  qb::StockRecord counted = stapler_;
  counted.Quantity = 7;
  qb::StockRecord glue = MakeRecord("AAAAAAA2.LOG", "Glue", 7);
  EXPECT_EQ(folder.read("QUELBX.DAT"), RegisterBytes({counted, glue}));
  // The first count is booked as the difference, 10 - 7 = 3 out, with the balance 7. The second
  // finds 7 where 7 are on hand, so it moves nothing but still gets its line.
  EXPECT_EQ(folder.read("AAAAAAA1.LOG"),
            NewLog("Stapler", 10, "05/03/2024") + LogLine(Today(), "Count 7 shelf B", 0, 3, 7) +
                "\r\n" +
                // 0 In: the count is on record
                qb::FormatLogLine({0, "Count 7", Today(), 7}, qb::Direction::In) + "\r\n");

  const CommandResult all = tool({});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  EXPECT_EQ(all.err, "");
  const std::vector<std::string> lines = Lines(all.out);
  // The header and three bookings. It stops the test here on a short output, since the rows are
  // indexed below.
  ASSERT_EQ(lines.size(), 4u) << all.out;
  EXPECT_EQ(lines[0], Header);
  // The rows in the order they were booked, with quantities as text because they are compared with
  // the split fields. Stapler's second row starts from the 7 its first one ended with.
  const struct {
    const char* operation;
    const char* item;
    const char* description;
    const char* before;
    const char* after;
    const char* remark;
  } expected[] = {
      {"In", "AAAAAAA2.LOG", "Glue", "3", "7", ""},
      {"Count", "AAAAAAA1.LOG", "Stapler", "10", "7", "Count 7 shelf B"},
      {"Count", "AAAAAAA1.LOG", "Stapler", "7", "7", "Count 7"},
  };
  // Zeroed, with the last byte held back from the call, so the name stays terminated even if it is
  // cut to fit.
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::vector<std::string> f = Fields(lines[i + 1]);
    ASSERT_EQ(f.size(), 9u) << lines[i + 1];
    // The local time with its offset: 2026-12-25T13:05:09+01:00.
    EXPECT_EQ(f[0].size(), 25u) << f[0];
    // Today() has the day first, so its parts are turned round: 25/12/2026 becomes 2026-12-25.
    EXPECT_EQ(f[0].substr(0, 10),
              Today().substr(6, 4) + "-" + Today().substr(3, 2) + "-" + Today().substr(0, 2));
    EXPECT_FALSE(f[1].empty());
    EXPECT_EQ(f[2], host);
    EXPECT_EQ(f[3], expected[i].operation);
    EXPECT_EQ(f[4], expected[i].item);
    EXPECT_EQ(f[5], expected[i].description);
    EXPECT_EQ(f[6], expected[i].before);
    EXPECT_EQ(f[7], expected[i].after);
    EXPECT_EQ(f[8], expected[i].remark);
  }
  // One item, by its log name with or without ".LOG", in either case.
  for (const char* item : {"AAAAAAA1.LOG", "aaaaaaa1"}) {
    const CommandResult one = tool({"--item", item});
    EXPECT_EQ(one.exitCode, 0) << one.err;
    // The header and Stapler's two rows, still in booking order; lines[1] is Glue's and must be
    // missing.
    EXPECT_EQ(one.out, lines[0] + "\n" + lines[2] + "\n" + lines[3] + "\n") << item;
  }
}

TEST_F(JournalE2E, TheToolFiltersByDayAndNamesADamagedLine) {
  writeRegister({stapler_});
  const auto line = [](const char* time, const char* operation, int before, int after) {
    return qb::FormatJournalLine({time,
                                  "anna",
                                  "desk3",
                                  operation,
                                  "AAAAAAA1.LOG",
                                  "Stapler \x94",
                                  before,
                                  after,
                                  "r",
                                  {}}) +
           "\r\n";
  };
  folder.write("QUELBX.JNL", Header + "\r\n" + line("2026-12-24T23:59:59+01:00", "In", 10, 12) +
                                 line("2026-12-25T00:00:00+01:00", "Out", 12, 11) +
                                 "not a journal line\r\n" +
                                 line("2026-12-27T09:00:00-05:00", "Count", 11, 11) +
                                 // cut short by a crash: skipped without a word
                                 "2026-12-28T09:00:00+01:00\tanna\tde");
  // Both limits include their own day: --to 24/12/2026 keeps the In at 23:59:59, and --from
  // 2026-12-25 keeps the Out at 00:00:00. The cases also mix the two date forms, and a value after
  // a space with one after an equals sign.
  const struct {
    std::vector<std::string> args;
    std::vector<const char*> operations;
  } cases[] = {
      {{}, {"In", "Out", "Count"}},     {{"--from", "2026-12-25"}, {"Out", "Count"}},
      {{"--to", "24/12/2026"}, {"In"}}, {{"--from=25/12/2026", "--to=2026-12-26"}, {"Out"}},
      {{"--from", "2026-12-28"}, {}},   {{"--item", "BBBBBBB1.LOG"}, {}},
  };
  for (const auto& c : cases) {
    const CommandResult r = tool(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    // The damaged line is reported, whatever the filter: exit code 1, data skipped.
    EXPECT_EQ(r.exitCode, 1) << shown;
    // Compared whole, so any word about the line cut short at the end would fail the test.
    EXPECT_EQ(r.err, "quelbrix-tool: " + folder.file("QUELBX.JNL") +
                         ", line 4: not a journal line, skipped\n")
        << shown;
    const std::vector<std::string> lines = Lines(r.out);
    // One more for the header, which is printed even when no row matches.
    ASSERT_EQ(lines.size(), c.operations.size() + 1) << shown << r.out;
    EXPECT_EQ(lines[0], Header);
    for (std::size_t i = 0; i < c.operations.size(); ++i) {
      const std::vector<std::string> f = Fields(lines[i + 1]);
      EXPECT_EQ(f[3], c.operations[i]) << shown;
      EXPECT_EQ(f[5], "Stapler ö") << "converted to UTF-8";
    }
  }
  // Well formed, but no day of the calendar. A bad option gives exit code 2, unlike the 1 for
  // damaged data.
  const CommandResult bad = tool({"--from", "31/02/2026"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(Lines(bad.err).at(0),
            "quelbrix-tool: option '--from' needs a date as YYYY-MM-DD or DD/MM/YYYY, not "
            "'31/02/2026'");
}

}  // namespace
}  // namespace e2e
