// The movements over a period: the period arithmetic of one log against a table, and the report
// over the logs of a register, with what it skipped, a log it could not read, an empty period
// and the work given up.

#include "stock_reports/movements_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/text_line_reader.h"
#include "support/log_lines.h"
#include "support/scripted_progress.h"
#include "support/test_register.h"

namespace qb {
namespace {

using test::InLine;
using test::LogBytes;
using test::OutLine;

// Both end days belong to the period.
const ReportPeriod March{{2026, 3, 1}, {2026, 3, 31}};

// What one scan of a log yields, gathered so that a case can compare the figures, whether the item
// is listed and the skipped lines separately.
struct Tallied {
  MovementFigures figures;
  bool listed = false;
  std::uint64_t skipped = 0;
};

// Runs one log's bytes through the reader and the tally. Blocks of 7 bytes are shorter than a
// movement line, so lines and their ends get split between blocks and the reader has to join them.
Tallied Tally(std::string_view bytes, const ReportPeriod& period) {
  TextLineReader reader(bytes, 7);  // small blocks: lines that span blocks
  MovementTally tally(period);
  bool stopped = false;
  Tallied t;
  t.skipped = ScanMovements(reader, tally, {}, stopped);
  // The scan must report that it ran to its end, or the figures would cover just part of the log.
  EXPECT_FALSE(stopped);
  t.figures = tally.figures();
  t.listed = tally.listed();
  return t;
}

// The order of the lines decides, not their dates. The opening is the balance of the line just
// before the first one in the period, or 0 without such a line; the closing is the balance of the
// last line in the period. With dates going backwards the sums need not agree: the case with
// opening 0, in 5 and out 3 closes at 12, since a line of February between them brought in 10.
TEST(MovementTally, AddsUpOneLogOverThePeriodInTheOrderOfItsLines) {
  const std::string longRemark(250, 'x');
  struct Case {
    const char* name;
    std::string log;
    MovementFigures figures;  // opening, in, out, closing, movements
    bool listed;
    std::uint64_t skipped;
  } const cases[] = {
      {"movements on the first and on the last day count; the day after does not",
       LogBytes({InLine("10/02/2026", 10, 10), OutLine("01/03/2026", 3, 7),
                 InLine("31/03/2026", 5, 12), OutLine("01/04/2026", 2, 10)}),
       {10, 5, 3, 12, 2},
       true,
       0},
      {"the day before the period gives the opening balance",
       LogBytes(
           {InLine("28/02/2026", 4, 4), OutLine("28/02/2026", 1, 3), OutLine("15/03/2026", 2, 1)}),
       {3, 0, 2, 1, 1},
       true,
       0},
      {"an item created inside the period counts its creation as In",
       LogBytes({InLine("15/03/2026", 8, 8, "Stapler"), OutLine("20/03/2026", 2, 6)}),
       {0, 8, 2, 6, 2},
       true,
       0},
      {"hand-written and empty lines are skipped and counted, the header is not",
       LogBytes({InLine("02/03/2026", 6, 6), "checked by J.B. on 03/03", "",
                 OutLine("04/03/2026", 1, 5), "   total 5"}),
       {0, 6, 1, 5, 2},
       true,
       3},
      {"a date that is no day of the calendar makes a damaged line",
       LogBytes(
           {InLine("01/03/2026", 6, 6), OutLine("31/02/2026", 1, 5), OutLine("05/03/2026", 1, 5)}),
       {0, 6, 1, 5, 2},
       true,
       1},
      {"a line longer than 255 characters is cut, so it is no movement line",
       LogBytes({InLine("01/03/2026", 6, 6), OutLine("02/03/2026", 1, 5, longRemark)}),
       {0, 6, 0, 6, 1},
       true,
       1},
      {"nothing after a Ctrl+Z is read",
       LogBytes({InLine("01/03/2026", 6, 6)}) + "\x1A" + OutLine("02/03/2026", 1, 5) + "\r\n",
       {0, 6, 0, 6, 1},
       true,
       0},
      {"a Ctrl+Z in the middle of a line ends it there",
       LogBytes({InLine("01/03/2026", 6, 6)}) + OutLine("02/03/2026", 1, 5).substr(0, 40) + "\x1A" +
           "rest\r\n",
       {0, 6, 0, 6, 1},
       true,
       1},
      {"lines ended by CR alone are read as lines",
       LogHeader("Item") + InLine("01/03/2026", 6, 6) + "\r" + OutLine("02/03/2026", 1, 5) + "\r",
       {0, 6, 1, 5, 2},
       true,
       0},
      {"a last line without a line end is read",
       LogBytes({InLine("01/03/2026", 6, 6)}) + OutLine("02/03/2026", 1, 5),
       {0, 6, 1, 5, 2},
       true,
       0},
      {"dates going backwards: taken in line order, the opening before the first line in it",
       LogBytes({InLine("10/03/2026", 5, 5), OutLine("25/03/2026", 1, 4),
                 InLine("05/02/2026", 10, 14), OutLine("28/03/2026", 2, 12)}),
       {0, 5, 3, 12, 3},
       true,
       0},
      {"dates going backwards into the period: the line before it opens, even dated after",
       LogBytes({InLine("05/04/2026", 5, 5), OutLine("20/03/2026", 1, 4)}),
       {5, 0, 1, 4, 1},
       true,
       0},
      {"no line in the period: the last balance before it, in line order",
       LogBytes({InLine("10/01/2026", 9, 9), OutLine("10/02/2026", 2, 7),
                 OutLine("02/05/2026", 7, 0), InLine("01/02/2026", 1, 1)}),
       {1, 0, 0, 1, 0},
       true,
       0},
      {"lines only after the period: not listed",
       LogBytes({InLine("01/04/2026", 3, 3)}),
       {0, 0, 0, 0, 0},
       false,
       0},
      {"a balance of 0 before the period and nothing in it: not listed",
       LogBytes({InLine("01/02/2026", 3, 3), OutLine("02/02/2026", 3, 0)}),
       {0, 0, 0, 0, 0},
       false,
       0},
      {"an empty log", "", {0, 0, 0, 0, 0}, false, 0},
      {"a header alone", LogHeader("Item"), {0, 0, 0, 0, 0}, false, 0},
      {"a log without a header: its first lines are movement lines",
       InLine("01/03/2026", 6, 6) + "\r\n" + "note\r\n",
       {0, 6, 0, 6, 1},
       true,
       0},
  };
  // Without a line in the period, the last line dated before it gives both opening and closing,
  // and an item whose balance is 0 is then not listed. The header is passed over by its place and
  // not by its words: in the log without one, the "note" on the second line is not counted as
  // skipped.
  for (const Case& c : cases) {
    const Tallied t = Tally(c.log, March);
    EXPECT_EQ(t.figures, c.figures) << c.name;
    EXPECT_EQ(t.listed, c.listed) << c.name;
    EXPECT_EQ(t.skipped, c.skipped) << c.name;
  }
}

class MovementsReportTest : public test::RegisterTest {
 protected:
  // Four items for four outcomes: one with a balance from before the period, one created inside
  // it, one whose log is missing and one that ran out before it.
  void SetUp() override {
    items_ = {test::MakeRecord("AAAAAAA1.LOG", "Pencil", 12),
              test::MakeRecord("AAAAAAA2.LOG", "Envelopes, brown, C4, self-seal, box of 250", 6),
              test::MakeRecord("AAAAAAA3.LOG", "Glue stick", 3),
              test::MakeRecord("AAAAAAA4.LOG", "Paper clips", 0)};
    MakeRegister(items_);
    folder_.write("AAAAAAA1.LOG",
                  LogBytes({InLine("10/02/2026", 10, 10), "hand-written",
                            OutLine("01/03/2026", 3, 7), InLine("31/03/2026", 5, 12)}));
    folder_.write("AAAAAAA2.LOG",
                  LogBytes({InLine("15/03/2026", 8, 8), OutLine("20/03/2026", 2, 6), "", "x"}));
    // AAAAAAA3.LOG is missing; the paper clips moved only before the period and are out.
    folder_.write("AAAAAAA4.LOG",
                  LogBytes({InLine("01/01/2026", 5, 5), OutLine("09/01/2026", 5, 0)}));
  }
};

TEST_F(MovementsReportTest, ListsTheItemsWithMovementsOrABalanceWithTheirTotals) {
  ScriptedProgress progress;
  // Starts as true so that the check proves the call itself sets it to false.
  bool givenUp = true;
  const std::optional<MovementsReport> report = BuildMovementsReport(March, &givenUp);
  ASSERT_TRUE(report);
  EXPECT_FALSE(givenUp);
  ASSERT_EQ(report->rows.size(), 2U);
  // The picker's order: Envelopes before Pencil.
  EXPECT_EQ(report->rows[0].item.description, "Envelopes, brown, C4, self-seal, box of 250");
  EXPECT_EQ(report->rows[0].figures, (MovementFigures{0, 8, 2, 6, 2}));
  EXPECT_EQ(report->rows[1].item.description, "Pencil");
  EXPECT_EQ(report->rows[1].figures, (MovementFigures{10, 5, 3, 12, 2}));
  // The totals add up the listed rows column by column, and they agree with one another: 10 + 13 -
  // 5 = 18.
  EXPECT_EQ(report->totals, (MovementFigures{10, 13, 5, 18, 4}));
  // The skipped lines are "hand-written" in the pencils' log and the empty line and "x" in the
  // envelopes' log: 3 lines in 2 logs. The missing log counts separately, with its name, and its
  // item gets no row, so a gap in the report is told and not shown as zeros.
  EXPECT_EQ(report->skipped, (SkippedLines{3, 2, 1, "AAAAAAA3.LOG"}));
  EXPECT_EQ(progress.said, std::vector<std::string>{"Reading the logs"});
  // Progress counts logs and not rows, so the missing log and the unlisted paper clips move it on
  // as well.
  EXPECT_EQ(progress.done, 4U);
  EXPECT_EQ(progress.total, 4U);

  const ReportText text = MovementsText(*report);
  EXPECT_EQ(ReportTitle(text), "Movements 01/03/2026 to 31/03/2026");
  // A description too long for its column takes a line of its own with the figures below it; a
  // short one shares the line with its figures.
  const std::vector<std::string> expected = {
      "Description                     Opening         In        Out  Closing  Moves",
      "-----------------------------------------------------------------------------",
      "Envelopes, brown, C4, self-seal, box of 250",
      "                                      0          8          2        6      2",
      "Pencil                               10          5          3       12      2",
      "",
      "-----------------------------------------------------------------------------",
      "Total of 2 items                     10         13          5       18      4",
      "3 lines of 2 logs were skipped: they are not movement lines.",
      "1 log could not be read (AAAAAAA3.LOG).",
  };
  EXPECT_EQ(ScreenLines(text), expected);
}

// A period that ends before it starts is no failure: the report exists, with no rows and zero
// totals. The progress is not even begun, so no log is opened for a result that is already known.
TEST_F(MovementsReportTest, AnEmptyPeriodListsNothingAndReadsNoLog) {
  ScriptedProgress progress;
  const std::optional<MovementsReport> report = BuildMovementsReport({{2026, 4, 1}, {2026, 3, 31}});
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->rows.empty());
  EXPECT_EQ(report->totals, MovementFigures{});
  EXPECT_EQ(report->skipped, SkippedLines{});
  EXPECT_EQ(progress.begins, 0);
  const std::vector<std::string> lines = ScreenLines(MovementsText(*report));
  EXPECT_EQ(lines.back(), "No item has a movement or a balance in the period.");
}

// The work stops after two of the four logs. Their figures are dropped, since a report of half the
// items would pass for a full one.
TEST_F(MovementsReportTest, GivenUpGivesNothingAndSaysSo) {
  ScriptedProgress progress;
  progress.stopAfter = 2;
  bool givenUp = false;
  EXPECT_FALSE(BuildMovementsReport(March, &givenUp));
  // An empty result alone could also mean a failure; this flag tells the caller that the user's
  // stop was the reason.
  EXPECT_TRUE(givenUp);
  // The progress has to be ended once on this early way out too.
  EXPECT_EQ(progress.ends, 1);
}

}  // namespace
}  // namespace qb
