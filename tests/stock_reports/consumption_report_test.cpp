// Consumption by month: the goods out of each month in buckets across a year's end, whatever the
// order of the log's lines, with totals and averages, and the report's text.

#include "stock_reports/consumption_report.h"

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

// Mid-November 2025 to mid-February 2026: four months, two of them only in part.
const ReportPeriod Winter{{2025, 11, 15}, {2026, 2, 10}};

// The month comes from the line's date and not from its place in the log, and both end days of the
// period count. November gets 1 + 2 = 3, December 3 + 6 = 9 with the late line of 20/12, January 4
// and February 5.
TEST(ConsumptionTally, PutsTheGoodsOutIntoTheMonthOfTheirDateAcrossAYearsEnd) {
  const std::vector<ReportMonth> months = MonthsOf(Winter);
  const std::string log = LogBytes({
      InLine("01/11/2025", 50, 50),  // in: never consumption
      OutLine("14/11/2025", 9, 41),  // the day before the period
      OutLine("15/11/2025", 1, 40),  // its first day
      OutLine("30/11/2025", 2, 38),
      OutLine("31/12/2025", 3, 35),  // the last day of the year
      OutLine("01/01/2026", 4, 31),  // the first of the next
      InLine("02/01/2026", 10, 41),
      OutLine("10/02/2026", 5, 36),  // the period's last day
      OutLine("11/02/2026", 7, 29),  // the day after
      OutLine("20/12/2025", 6, 23),  // a clock put back: still December's
      "hand-written note",
  });
  TextLineReader reader(log);
  ConsumptionTally tally(Winter, months);
  bool stopped = false;
  // The one skipped line is the hand-written note; movement lines outside the period are left out
  // of the sums but do not count as skipped.
  EXPECT_EQ(ScanMovements(reader, tally, {}, stopped), 1U);
  EXPECT_EQ(tally.byMonth(), (std::vector<std::int64_t>{3, 9, 4, 5}));
}

class ConsumptionReportTest : public test::RegisterTest {
 protected:
  // Both logs have goods in, which must not show in the figures, and the "x" gives the report one
  // line to skip.
  void SetUp() override {
    items_ = {test::MakeRecord("AAAAAAA1.LOG", "Pencil", 12),
              test::MakeRecord("AAAAAAA2.LOG", "Toner cartridge, black", 2)};
    MakeRegister(items_);
    folder_.write("AAAAAAA1.LOG",
                  LogBytes({InLine("01/11/2025", 40, 40), OutLine("20/11/2025", 10, 30),
                            OutLine("05/01/2026", 18, 12)}));
    folder_.write("AAAAAAA2.LOG",
                  LogBytes({InLine("01/12/2025", 3, 3), OutLine("01/02/2026", 1, 2), "x"}));
  }
};

TEST_F(ConsumptionReportTest, ListsEveryItemWithItsMonthsTotalAndAverage) {
  ScriptedProgress progress;
  const std::optional<ConsumptionReport> report = BuildConsumptionReport(Winter);
  ASSERT_TRUE(report);
  ASSERT_EQ(report->rows.size(), 2U);
  EXPECT_EQ(report->rows[0].item.description, "Pencil");
  EXPECT_EQ(report->rows[0].byMonth, (std::vector<std::int64_t>{10, 0, 18, 0}));
  EXPECT_EQ(report->rows[0].total, 28);
  // The average divides by the number of months, and a month covered only in part counts as a
  // whole one: 28 / 4 = 7.0.
  EXPECT_DOUBLE_EQ(report->rows[0].average, 7.0);
  EXPECT_EQ(report->rows[1].byMonth, (std::vector<std::int64_t>{0, 0, 0, 1}));
  EXPECT_DOUBLE_EQ(report->rows[1].average, 0.25);
  EXPECT_EQ(report->totals, (std::vector<std::int64_t>{10, 0, 18, 1}));
  EXPECT_EQ(report->total, 29);
  // One line skipped in one log, and no log that could not be read, hence no name.
  EXPECT_EQ(report->skipped, (SkippedLines{1, 1, 0, ""}));

  // A year stands over its first month shown, and the figures go on the line below the
  // description. Averages are rounded half up: 0.25 shows as 0.3 and 29 / 4 = 7.25 as 7.3, where a
  // printf that rounds exact ties to even would give 0.2 and 7.2.
  const std::vector<std::string> expected = {
      "Description",
      "   2025      2026",
      "    Nov  Dec  Jan  Feb                                           Total Average",
      "------------------------------------------------------------------------------",
      "Pencil",
      "     10    0   18    0                                              28     7.0",
      "Toner cartridge, black",
      "      0    0    0    1                                               1     0.3",
      "",
      "------------------------------------------------------------------------------",
      "Total of 2 items",
      "     10    0   18    1                                              29     7.3",
      "1 line of 1 log was skipped: it is not a movement line.",
  };
  const ReportText text = ConsumptionText(*report);
  EXPECT_EQ(ReportTitle(text), "Consumption by month 15/11/2025 to 10/02/2026");
  EXPECT_EQ(ScreenLines(text), expected);
}

// Thirteen months need a second row of figures, with a second pair of heading lines to match. The
// total and the average stand on the last row, and 28 / 13 = 2.15 shows as 2.2.
TEST_F(ConsumptionReportTest, AYearAndMoreTakesTwelveMonthsARow) {
  ScriptedProgress progress;
  const std::optional<ConsumptionReport> report =
      BuildConsumptionReport({{2025, 1, 1}, {2026, 1, 31}});
  ASSERT_TRUE(report);
  const std::vector<std::string> lines = ScreenLines(ConsumptionText(*report));
  // Nine lines cover the five heading lines, the rule and the first item with its two rows of
  // figures.
  const std::vector<std::string> top(lines.begin(), lines.begin() + 9);
  const std::vector<std::string> expected = {
      "Description",
      "   2025",
      "    Jan  Feb  Mar  Apr  May  Jun  Jul  Aug  Sep  Oct  Nov  Dec",
      "   2026",
      "    Jan                                                          Total Average",
      "------------------------------------------------------------------------------",
      "Pencil",
      "      0    0    0    0    0    0    0    0    0    0   10    0",
      "     18                                                             28     2.2",
  };
  EXPECT_EQ(top, expected);
}

// A longer period is cut at its start and keeps its end. Ten years of months ending in February
// 2026 begin in March 2016, so the period starts on the first of that month and the day 14 of the
// asked start no longer matters.
TEST_F(ConsumptionReportTest, APeriodOfMoreThanTenYearsTakesItsLastTenYears) {
  ScriptedProgress progress;
  const std::optional<ConsumptionReport> report =
      BuildConsumptionReport({{2001, 7, 14}, {2026, 2, 10}});
  ASSERT_TRUE(report);
  ASSERT_EQ(report->months.size(), MaxConsumptionMonths);
  EXPECT_EQ(report->months.front(), (ReportMonth{2016, 3}));
  EXPECT_EQ(ReportPeriodText(report->period), "01/03/2016 to 10/02/2026");
  // The movements lie in the last months, so the cut leaves the totals as they are in the shorter
  // periods.
  EXPECT_EQ(report->rows[0].total, 28);
  EXPECT_EQ(report->rows[1].total, 1);
}

}  // namespace
}  // namespace qb
