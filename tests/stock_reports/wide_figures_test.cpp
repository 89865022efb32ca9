// The totals of a large register pass the columns' usual widths: the columns widen, the
// consumption puts fewer months on a row, and no line of the screen or of a page passes its width.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stock_reports/consumption_report.h"
#include "stock_reports/movements_report.h"

namespace qb {
namespace {

// Only the description is set, as the layouts tested here need nothing else of an item.
ReportItem Item(const std::string& description) {
  ReportItem item;
  item.description = description;
  return item;
}

// A total of seven digits and a blank make each month 8 wide. After a margin of 2, seven months
// end at column 58, and Total and Average, 10 each, reach 78. An eighth month would push them to
// 86.
TEST(WideFigures, ConsumptionTotalsOfSevenDigitsPutSevenMonthsOnARow) {
  ConsumptionReport report;
  report.period = {{2026, 1, 1}, {2026, 12, 31}};
  report.months = MonthsOf(report.period);
  report.rows.push_back({Item("Copier paper"), std::vector<std::int64_t>(12, 12), 144, 12.0});
  report.totals.assign(12, 2100000);
  // One small total shows that a short figure keeps to the right of its widened column.
  report.totals[11] = 7;
  report.total = 11 * 2100000 + 7;
  // 23100007 / 12 is 1925000.58, shown as 1925000.6.
  report.average = static_cast<double>(report.total) / 12;
  const std::vector<std::string> expected = {
      "Description",
      "      2026",
      "       Jan     Feb     Mar     Apr     May     Jun     Jul",
      "      2026",
      "       Aug     Sep     Oct     Nov     Dec                     Total   Average",
      "------------------------------------------------------------------------------",
      "Copier paper",
      "        12      12      12      12      12      12      12",
      "        12      12      12      12      12                       144      12.0",
      "",
      "------------------------------------------------------------------------------",
      "Total of 1 item",
      "   2100000 2100000 2100000 2100000 2100000 2100000 2100000",
      "   2100000 2100000 2100000 2100000       7                  23100007 1925000.6",
  };

  const ReportText text = ConsumptionText(report);
  EXPECT_EQ(ScreenLines(text), expected);
  for (const std::string& line : PrintedPages(text, {2026, 12, 31}))
    EXPECT_LE(line.size(), PageWidth) << line;
}

// The widest In figure has 12 digits, so In takes 13 characters with its blank, and Out takes as
// many though its total is 4. The description is left 22 characters, just enough for this item.
TEST(WideFigures, MovementTotalsWidenTheirColumnsAndNarrowTheDescription) {
  MovementsReport report;
  report.period = {{2026, 1, 1}, {2026, 12, 31}};
  report.rows.push_back({Item("Copier paper, A4, 80 g"), {10, 5, 3, 12, 2}});
  // These totals are not the sum of the one row: the text prints the totals it is given, so a
  // layout test can choose them freely.
  report.totals = {2147418112, 123456789012, 4, 2147418100, 6553500};
  const std::vector<std::string> expected = {
      "Description               Opening           In          Out    Closing   Moves",
      "------------------------------------------------------------------------------",
      "Copier paper, A4, 80 g         10            5            3         12       2",
      "",
      "------------------------------------------------------------------------------",
      "Total of 1 item        2147418112 123456789012            4 2147418100 6553500",
  };

  EXPECT_EQ(ScreenLines(MovementsText(report)), expected);
}

}  // namespace
}  // namespace qb
