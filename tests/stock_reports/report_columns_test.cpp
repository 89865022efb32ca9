// The pieces of a report's lines: averages written the same in every locale, and long
// descriptions broken into lines that fit.

#include "stock_reports/report_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb {
namespace {

// Halves such as 0.25 and 1234.5 are exact in binary, so printf's usual rounding to even would
// give 0.2 and 1234. A negative value that rounds to nothing drops its minus sign: -0.04 gives
// 0.0.
TEST(ReportColumns, WritesDecimalsRoundedHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } const cases[] = {
      {0.25, 1, "0.3"},    {7.0, 1, "7.0"},       {-0.25, 1, "-0.3"},  {-0.04, 1, "0.0"},
      {2.3333, 2, "2.33"}, {0.5, 2, "0.50"},      {1234.5, 0, "1235"}, {0.0, 2, "0.00"},
      {1.05, 1, "1.1"},    {-12.75, 2, "-12.75"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalText(c.value, c.decimals), c.text) << c.value;
}

TEST(ReportColumns, BreaksALongDescriptionAtABlankOrAtTheWidth) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(BrokenLines("Short", 10), Lines{"Short"});
  EXPECT_EQ(BrokenLines("", 10), Lines{""});
  EXPECT_EQ(BrokenLines("Envelopes brown C4", 10), (Lines{"Envelopes", "brown C4"}));
  EXPECT_EQ(BrokenLines("ABCDEFGHIJKLMNO", 10), (Lines{"ABCDEFGHIJ", "KLMNO"}));
  // Blanks at a break and at the end are dropped, so no line begins or ends with one.
  EXPECT_EQ(BrokenLines("Pen  blue  ", 5), (Lines{"Pen", "blue"}));
  EXPECT_EQ(ItemLines("Glue", 6, " 12", 10), Lines{"Glue   12"});
  // Ten characters do not fit the column of 6, so the figures go below, indented by 6.
  EXPECT_EQ(ItemLines("Glue stick", 6, " 12", 10), (Lines{"Glue stick", "       12"}));
}

}  // namespace
}  // namespace qb
