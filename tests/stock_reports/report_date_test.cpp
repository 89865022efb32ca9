// The dates of a report: which texts are days, the quick choices of a period from a given today,
// and the months a period touches across a year's end.

#include "stock_reports/report_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qb {
namespace {

// The text must be exactly two, two and four digits with slashes, so a missing zero or a trailing
// blank is refused. 1900 is divisible by 100 but not by 400 and has no 29 February, while 2000 has
// one.
TEST(ReportDate, ReadsOnlyDaysOfTheCalendarAsTheLogsWriteThem) {
  struct Case {
    const char* text;
    std::optional<ReportDate> date;
  } const cases[] = {
      {"05/03/2024", ReportDate{2024, 3, 5}},
      {"31/12/1999", ReportDate{1999, 12, 31}},
      {"29/02/2024", ReportDate{2024, 2, 29}},
      {"29/02/2000", ReportDate{2000, 2, 29}},
      {"29/02/2026", std::nullopt},
      {"29/02/1900", std::nullopt},
      {"31/04/2026", std::nullopt},
      {"00/01/2026", std::nullopt},
      {"01/13/2026", std::nullopt},
      {"01/00/2026", std::nullopt},
      {"1/3/2024", std::nullopt},
      {"05-03-2024", std::nullopt},
      {"05/03/24", std::nullopt},
      {"05/03/2024 ", std::nullopt},
      {" 5/03/2024", std::nullopt},
      {"05/03/0000", std::nullopt},
      {"", std::nullopt},
      {"Date      ", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseReportDate(c.text), c.date) << c.text;
    // An accepted text must come back unchanged when its date is written, which ties
    // ReportDateText to the format ParseReportDate reads.
    if (c.date) {
      EXPECT_EQ(ReportDateText(*c.date), c.text);
    }
  }
}

// Each period covers whole months, so it can end after today: 25/12/2026 gives a month up to the
// 31st. The last twelve months include today's own, so 15/03/2023 starts at 01/04/2022. From
// 31/03/2024 the last month must end on 29 February, not on a 31st carried over, and from 1
// January it falls in the year before.
TEST(ReportDate, OffersThisMonthLastMonthThisYearAndTheLastTwelveMonths) {
  struct Case {
    ReportDate today;
    const char *thisMonth, *lastMonth, *thisYear, *lastTwelve;
  } const cases[] = {
      {{2026, 12, 25},
       "01/12/2026 to 31/12/2026",
       "01/11/2026 to 30/11/2026",
       "01/01/2026 to 31/12/2026",
       "01/01/2026 to 31/12/2026"},
      {{2026, 1, 1},
       "01/01/2026 to 31/01/2026",
       "01/12/2025 to 31/12/2025",
       "01/01/2026 to 31/12/2026",
       "01/02/2025 to 31/01/2026"},
      {{2024, 3, 31},
       "01/03/2024 to 31/03/2024",
       "01/02/2024 to 29/02/2024",
       "01/01/2024 to 31/12/2024",
       "01/04/2023 to 31/03/2024"},
      {{2023, 3, 15},
       "01/03/2023 to 31/03/2023",
       "01/02/2023 to 28/02/2023",
       "01/01/2023 to 31/12/2023",
       "01/04/2022 to 31/03/2023"},
  };
  for (const Case& c : cases) {
    const std::string today = ReportDateText(c.today);
    EXPECT_EQ(ReportPeriodText(ThisMonth(c.today)), c.thisMonth) << today;
    EXPECT_EQ(ReportPeriodText(LastMonth(c.today)), c.lastMonth) << today;
    EXPECT_EQ(ReportPeriodText(ThisYear(c.today)), c.thisYear) << today;
    EXPECT_EQ(ReportPeriodText(LastTwelveMonths(c.today)), c.lastTwelve) << today;
  }
}

// A month counts even when the period covers only part of it: 15 November to 10 February gives
// four months.
TEST(ReportDate, GivesTheMonthsAPeriodTouchesAcrossAYearsEnd) {
  const ReportPeriod period{{2025, 11, 15}, {2026, 2, 10}};
  const std::vector<ReportMonth> months = MonthsOf(period);
  EXPECT_EQ(months, (std::vector<ReportMonth>{{2025, 11}, {2025, 12}, {2026, 1}, {2026, 2}}));
  // The index counts from 0 in the list given, and a month before or after the list has none.
  EXPECT_EQ(MonthIndex(months, {2025, 11}), 0U);
  EXPECT_EQ(MonthIndex(months, {2026, 1}), 2U);
  EXPECT_EQ(MonthIndex(months, {2026, 2}), 3U);
  EXPECT_EQ(MonthIndex(months, {2025, 10}), std::nullopt);
  EXPECT_EQ(MonthIndex(months, {2026, 3}), std::nullopt);
  EXPECT_EQ(MonthsOf(LastTwelveMonths({2026, 1, 9})).size(), 12U);
  // A period whose last day comes before its first is empty and has no months, while one that
  // starts and ends on the same day holds that day.
  EXPECT_EQ(MonthsOf(ReportPeriod{{2026, 5, 1}, {2026, 4, 30}}), std::vector<ReportMonth>{});
  EXPECT_TRUE((ReportPeriod{{2026, 5, 1}, {2026, 4, 30}}).empty());
  EXPECT_FALSE((ReportPeriod{{2026, 5, 1}, {2026, 5, 1}}).empty());
}

}  // namespace
}  // namespace qb
