// quelbrix-tool report over real folders, run as a user runs it: the reports on standard output,
// what they skipped on standard error with the exit status 1, refusals with the exit status 2,
// and the progress of the reports over the logs on a terminal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_command.h"
#include "logs/log_writer.h"
#include "stock/stock_record.h"
#include "support/record_builder.h"
#include "support/temp_folder.h"
#include "tool/csv.h"

namespace e2e {
namespace {

using qb::test::MakeRecord;

// The quantity stays positive and `in` gives the direction: 2, 8, false is a line of 2 out that
// leaves 8.
std::string Line(const char* date, std::int16_t quantity, std::int16_t balance, bool in) {
  return qb::FormatLogLine({quantity, in ? "in" : "out", date, balance},
                           in ? qb::Direction::In : qb::Direction::Out) +
         "\r\n";
}

class ReportE2E : public ::testing::Test {
 protected:
  CommandResult tool(std::vector<std::string> args) {
    // --dir goes before the subcommand, so each test passes only the report and its own options.
    std::vector<std::string> argv = {QB_TOOL, "--dir", folder_.path().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, folder_.path());
  }
  void SetUp() override {
    // Item 3 gets a record but no log file, which makes it the log that cannot be read.
    folder_.write("QUELBX.DAT", qb::test::RegisterBytes(
                                    {MakeRecord("AAAAAAA1.LOG", "Pencils HB", 7, "05/11/2025"),
                                     MakeRecord("AAAAAAA2.LOG", "Caf\x82 filters", 4),
                                     MakeRecord("AAAAAAA3.LOG", "Rubber bands", 0)}));
    // For December 2025 the November line gives the opening 10, 28/12 takes out 2 and leaves 8,
    // and the January line falls outside. The "checked" line is the one that is no movement.
    folder_.write("AAAAAAA1.LOG", qb::LogHeader("Pencils HB") + Line("05/11/2025", 10, 10, true) +
                                      Line("28/12/2025", 2, 8, false) + "checked 31/12\r\n" +
                                      Line("02/01/2026", 1, 7, false));
    // Byte 82 is é in code page 437, and the report is expected to give it in UTF-8. The line
    // after the 1A byte must not count: with it the closing balance would be 0 and not 4.
    folder_.write("AAAAAAA2.LOG", qb::LogHeader("Caf\x82 filters") +
                                      Line("15/12/2025", 4, 4, true) + "\x1A" +
                                      Line("16/12/2025", 4, 0, false));
  }
  qb::test::TempFolder folder_{"quelbrix-report-e2e"};
};

std::vector<std::vector<std::string>> Csv(const std::string& text) {
  std::vector<qb::CsvRecord> records;
  qb::CsvError error;
  // A parse error fails the test with its line and reason but does not stop it, so the caller
  // still compares whatever rows were read.
  EXPECT_TRUE(qb::ParseCsv(text, records, error)) << error.line << ": " << error.reason;
  std::vector<std::vector<std::string>> rows;
  for (auto& r : records) rows.push_back(r.fields);
  return rows;
}

TEST_F(ReportE2E, MovementsOnStandardOutputWhatWasSkippedOnStandardError) {
  const CommandResult r =
      tool({"report", "movements", "--from", "01/12/2025", "--to", "31/12/2025"});
  EXPECT_EQ(r.exitCode, 1);
  // The rows come by description, not by item number: Café filters, item 2, stands before Pencils
  // HB, item 1. Rubber bands has no row, only its mention on standard error.
  EXPECT_EQ(Csv(r.out),
            (std::vector<std::vector<std::string>>{
                {"item", "description", "log_name", "opening", "in", "out", "closing", "movements"},
                {"2", "Café filters", "AAAAAAA2.LOG", "0", "4", "0", "4", "1"},
                {"1", "Pencils HB", "AAAAAAA1.LOG", "10", "0", "2", "8", "1"}}));
  EXPECT_EQ(r.err,
            "quelbrix-tool: 1 line of 1 log was skipped: it is not a movement line.\n"
            "quelbrix-tool: 1 log could not be read (AAAAAAA3.LOG).\n");
}

TEST_F(ReportE2E, TheStockListHasNothingToSkip) {
  const CommandResult r = tool({"report", "stock"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The heading and three items: the missing log of Rubber bands does not matter to a report that
  // takes its figures from the register.
  EXPECT_EQ(Csv(r.out).size(), 4U);
}

TEST_F(ReportE2E, AWrongPeriodIsRefusedWithTheUsage) {
  const CommandResult r =
      tool({"report", "movements", "--from", "31/12/2025", "--to", "01/12/2025"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  // Only the first line is compared, since the usage text follows it.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "quelbrix-tool: the --from date lies after the --to date");
}

TEST_F(ReportE2E, ShowsHowFarItHasComeOnATerminalUnlessQuiet) {
  std::vector<qb::StockRecord> records;
  for (int i = 1; i <= 3000; ++i) {
    char name[16];
    // One letter, seven digits and ".LOG" make the 12 characters of a log name, as in
    // B0000001.LOG; with the closing null that fits the 16 bytes.
    std::snprintf(name, sizeof name, "B%07d.LOG", i);
    records.push_back(MakeRecord(name, "Item " + std::to_string(i), 5));
    folder_.write(name, qb::LogHeader("Item") + Line("05/03/2024", 5, 5, true));
  }
  // This replaces the register from SetUp, so the three logs written there no longer belong to any
  // item.
  folder_.write("QUELBX.DAT", qb::test::RegisterBytes(records));
  auto onTerminal = [&](const std::string& args) {
    // script runs the tool on a pseudo-terminal, so its standard output and error arrive mixed in
    // `out`. The command is one string that a shell splits, so the folder's path must hold no
    // spaces.
    return RunCommand({"/usr/bin/script", "-qec",
                       std::string(QB_TOOL) + " --dir " + folder_.path().string() + " " + args,
                       "/dev/null"},
                      folder_.path())
        .out;
  };
  // Carriage return, then the ANSI sequence that clears to the end of the line.
  const std::string erase = "\r\x1b[K";
  const std::string shown = onTerminal("report consumption --from 01/01/2024 --to 31/12/2024");
  EXPECT_NE(shown.find(erase + "quelbrix-tool: Reading the logs: "), std::string::npos)
      << shown.substr(0, 300);
  const std::size_t last = shown.rfind(erase);
  ASSERT_NE(last, std::string::npos);
  // The last erase must come directly before the CSV heading, which shows that the progress line
  // was cleared before the report began.
  EXPECT_EQ(shown.substr(last + erase.size(), 9), "item,desc");
  EXPECT_EQ(onTerminal("--quiet report consumption").find("quelbrix-tool:"), std::string::npos);
}

}  // namespace
}  // namespace e2e
