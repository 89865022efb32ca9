// `report`: the companion's reports read back as a spreadsheet or a script would read them (the
// CSV by the CSV reader, the JSON by a JSON parser), with what was skipped on standard error and
// in the exit status.

#include "tool/report_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/log_lines.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "tool/csv.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {
namespace {

using test::InLine;
using test::LogBytes;
using test::OutLine;
using Rows = std::vector<std::vector<std::string>>;

// Runs the report command inside the test against a register, logs and a side file made in SetUp,
// and compares output, messages and exit code. run() parses its arguments like a command line,
// lets the command write to a file and keeps the text in output; csv() parses that same text, so
// it shows the latest run. messages, in contrast, is not emptied by run(), so a test that runs
// twice clears it before comparing again. SetUp writes no log for the third item, and the
// movements report is expected to name that log as unreadable.
class ReportCommandTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    // A description with a comma, quotes and a character beyond ASCII (code page 437 0x82: é).
    items_ = {test::MakeRecord("AAAAAAA1.LOG", "Pencil", 12, "10/02/2026"),
              test::MakeRecord("AAAAAAA2.LOG", "Caf\x82 filters, \"large\"", 6, "15/03/2026"),
              test::MakeRecord("AAAAAAA3.LOG", "Glue stick", 3, "01/01/2026")};
    MakeRegister(items_);
    // The balances 10, 7 and 12 end on the item's quantity, 12. The hand-written line among them
    // is the one a report must skip and count.
    folder_.write("AAAAAAA1.LOG",
                  LogBytes({InLine("10/02/2026", 10, 10), "hand-written",
                            OutLine("01/03/2026", 3, 7), InLine("31/03/2026", 5, 12)}));
    // The second line is dated before the first, so lines must be picked for a period by their
    // date, not by their place in the log.
    folder_.write("AAAAAAA2.LOG",
                  LogBytes({InLine("15/03/2026", 8, 8), OutLine("20/12/2025", 2, 6)}));
    folder_.write("QUELBX.ITM",
                  "log name\tminimum\torder up to\twhere kept\r\n"
                  "AAAAAAA1.LOG\t5\t\tShelf B\r\n");
  }
  // Runs the report of `args` (after "report"), its output kept.
  int run(std::vector<const char*> args) {
    args.insert(args.begin(), {"quelbrix-tool", "report"});
    const ToolOptions o = ParseToolOptions(static_cast<int>(args.size()), args.data());
    EXPECT_EQ(o.command, ToolOptions::Command::Report) << o.refusal;
    const std::string file = folder_.file("out.txt");
    // O_TRUNC matters because a test may run twice: a shorter second output would otherwise keep
    // the tail of the first.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int code = 0;
    {
      // The block ends the life of out before its descriptor is closed.
      Output out(fd);
      code = ReportCommand(o, out);
      EXPECT_TRUE(out.flush());
    }
    ::close(fd);
    output = folder_.read("out.txt");
    return code;
  }
  Rows csv() const {
    std::vector<CsvRecord> records;
    CsvError error;
    EXPECT_TRUE(ParseCsv(output, records, error)) << error.reason;
    Rows rows;
    for (const CsvRecord& r : records) rows.push_back(r.fields);
    return rows;
  }

  std::string output;
  RecordingReporter messages{RecordingReporter::Text::Utf8};
};

TEST_F(ReportCommandTest, StockListsEveryItemAsCsv) {
  EXPECT_EQ(run({"stock"}), ExitDone);
  // Rows come in order of description, while item keeps the number in the register: 2, 3, 1.
  EXPECT_EQ(
      csv(),
      (Rows{
          {"item", "description", "on_hand", "minimum", "where_kept", "date_added",
           "date_added_iso", "log_name"},
          {"2", "Café filters, \"large\"", "6", "", "", "15/03/2026", "2026-03-15", "AAAAAAA2.LOG"},
          {"3", "Glue stick", "3", "", "", "01/01/2026", "2026-01-01", "AAAAAAA3.LOG"},
          {"1", "Pencil", "12", "5", "Shelf B", "10/02/2026", "2026-02-10", "AAAAAAA1.LOG"}}));
  EXPECT_TRUE(messages.messages.empty());

  // Pencil alone has a place and moves to the front; the items without one follow, with null for
  // the place.
  EXPECT_EQ(run({"stock", "--by-where-kept", "--json"}), ExitDone);
  const auto json = nlohmann::json::parse(output);
  EXPECT_EQ(json["report"], "stock");
  EXPECT_EQ(json["order"], "where kept");
  ASSERT_EQ(json["rows"].size(), 3U);
  EXPECT_EQ(json["rows"][0]["description"], "Pencil");
  EXPECT_EQ(json["rows"][0]["minimum"], 5);
  EXPECT_EQ(json["rows"][0]["where_kept"], "Shelf B");
  EXPECT_TRUE(json["rows"][1]["where_kept"].is_null());
  EXPECT_EQ(json["items"], 3);
  EXPECT_EQ(json["total_on_hand"], 21);
}

TEST_F(ReportCommandTest, MovementsGivesTheFiguresOfThePeriodAndSaysWhatItSkipped) {
  // Pencil opens at 10 from February, and 10 + 5 - 3 = 12 closes it. Glue stick gets no row, as
  // its log cannot be read, and what was skipped makes the status ExitProblems.
  EXPECT_EQ(run({"movements", "--from", "01/03/2026", "--to", "31/03/2026"}), ExitProblems);
  // The filters: created in the period (In 8), then a line dated back into December.
  EXPECT_EQ(
      csv(),
      (Rows{{"item", "description", "log_name", "opening", "in", "out", "closing", "movements"},
            {"2", "Café filters, \"large\"", "AAAAAAA2.LOG", "0", "8", "0", "8", "1"},
            {"1", "Pencil", "AAAAAAA1.LOG", "10", "5", "3", "12", "2"}}));
  EXPECT_EQ(messages.messages,
            (std::vector<std::string>{"1 line of 1 log was skipped: it is not a movement line.",
                                      "1 log could not be read (AAAAAAA3.LOG)."}));

  messages.messages.clear();
  EXPECT_EQ(run({"movements", "--from", "2026-03-01", "--to", "2026-03-31", "--json"}),
            ExitProblems);
  const auto json = nlohmann::json::parse(output);
  EXPECT_EQ(json["from"], "2026-03-01");
  EXPECT_EQ(json["to"], "2026-03-31");
  ASSERT_EQ(json["rows"].size(), 2U);
  EXPECT_EQ(json["rows"][1]["opening"], 10);
  // Filters and pencils together: 8 + 5 = 13 in, and 8 + 12 = 20 at closing.
  EXPECT_EQ(json["totals"]["in"], 13);
  EXPECT_EQ(json["totals"]["closing"], 20);
  EXPECT_EQ(json["skipped"]["lines"], 1);
  EXPECT_EQ(json["skipped"]["unreadable_logs"], 1);
}

TEST_F(ReportCommandTest, ConsumptionHasAColumnAMonth) {
  // The average is the total over the four months: 2 / 4 = 0.50 and 3 / 4 = 0.75. Glue stick keeps
  // a row of zeros here, unlike in movements, so the exit status is what tells of the trouble.
  EXPECT_EQ(run({"consumption", "--from", "01/12/2025", "--to", "31/03/2026"}), ExitProblems);
  EXPECT_EQ(csv(),
            (Rows{{"item", "description", "log_name", "2025-12", "2026-01", "2026-02", "2026-03",
                   "total", "average"},
                  {"2", "Café filters, \"large\"", "AAAAAAA2.LOG", "2", "0", "0", "0", "2", "0.50"},
                  {"3", "Glue stick", "AAAAAAA3.LOG", "0", "0", "0", "0", "0", "0.00"},
                  {"1", "Pencil", "AAAAAAA1.LOG", "0", "0", "0", "3", "3", "0.75"}}));
  EXPECT_EQ(run({"consumption", "--from", "01/12/2025", "--to", "31/03/2026", "--json"}),
            ExitProblems);
  const auto json = nlohmann::json::parse(output);
  EXPECT_EQ(json["months"], nlohmann::json::array({"2025-12", "2026-01", "2026-02", "2026-03"}));
  EXPECT_EQ(json["rows"][2]["months"]["2026-03"], 3);
  EXPECT_EQ(json["totals"]["total"], 5);
  EXPECT_DOUBLE_EQ(json["totals"]["average"].get<double>(), 1.25);
}

TEST_F(ReportCommandTest, AMissingRegisterIsSaidAndNothingIsWritten) {
  // The logs and the side file stay in the folder.
  ASSERT_EQ(::unlink(datPath_.c_str()), 0);
  EXPECT_EQ(run({"stock"}), ExitCannot);
  // run() empties the file before the command starts, so this text can come from no earlier run.
  EXPECT_EQ(output, "");
  EXPECT_EQ(messages.messages.size(), 1U);
}

}  // namespace
}  // namespace qb
