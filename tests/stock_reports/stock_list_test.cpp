// The stock list: every item with its levels and the day it was added, in the picker's order or
// by where it is kept, with the number of items and the total on hand.

#include "stock_reports/stock_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_reporter.h"
#include "support/test_register.h"

namespace qb {
namespace {

// Each test starts from the same four items and their levels file, then follows the report's path:
// BuildStockList gathers and sorts the items, StockListText lays them out and ScreenLines gives
// the lines compared. A test that needs another register calls MakeRegister again over this one.
class StockListTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    // The items are out of alphabetical order, so the picker's order has to come from sorting. The
    // negative quantity counts against the total: 12 + 6 - 3 + 40 = 55.
    items_ = {test::MakeRecord("AAAAAAA1.LOG", "Pencil", 12, "01/02/2026"),
              test::MakeRecord("AAAAAAA2.LOG", "Envelopes, brown, C4, self-seal, box of 250", 6,
                               "15/03/2026"),
              test::MakeRecord("AAAAAAA3.LOG", "Glue stick", -3, "20/03/2026"),
              test::MakeRecord("AAAAAAA4.LOG", "Paper clips", 40, "05/01/2025")};
    MakeRegister(items_);
    // The envelopes have no line here and the paper clips have only a place, so the list must cope
    // with missing levels.
    folder_.write("QUELBX.ITM",
                  "log name\tminimum\torder up to\twhere kept\r\n"
                  "AAAAAAA1.LOG\t5\t20\tShelf B\r\n"
                  "AAAAAAA3.LOG\t2\t\tCupboard 1\r\n"
                  "AAAAAAA4.LOG\t\t\tShelf A\r\n");
  }
};

TEST_F(StockListTest, ListsEveryItemInThePickersOrderWithItsTotals) {
  const std::optional<StockList> list = BuildStockList(StockOrder::Picker);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->items.size(), 4U);
  EXPECT_EQ(list->totalOnHand, 55);
  const ReportText text = StockListText(*list);
  EXPECT_EQ(ReportTitle(text), "Stock list");
  const std::vector<std::string> expected = {
      "Description                    On hand Minimum Where kept           Added",
      "------------------------------------------------------------------------------",
      "Envelopes, brown, C4, self-seal, box of 250",
      "                                     6                              15/03/2026",
      "Glue stick                          -3       2 Cupboard 1           20/03/2026",
      "Paper clips                         40         Shelf A              05/01/2025",
      "Pencil                              12       5 Shelf B              01/02/2026",
      "",
      "------------------------------------------------------------------------------",
      "Total of 4 items                    55",
  };
  // The envelopes' 43 characters would run into the On hand column, so their figures go on a
  // second line. A missing minimum stays blank rather than showing 0.
  EXPECT_EQ(ScreenLines(text), expected);
}

// Cupboard 1 comes before Shelf A and Shelf B, whatever the descriptions. The order must not
// change the total.
TEST_F(StockListTest, SortsByWhereKeptWithTheItemsKeptNowhereLast) {
  const std::optional<StockList> list = BuildStockList(StockOrder::WhereKept);
  ASSERT_TRUE(list);
  std::vector<std::string> order;
  for (const ReportItem& item : list->items) order.push_back(item.description);
  EXPECT_EQ(order, (std::vector<std::string>{"Glue stick", "Paper clips", "Pencil",
                                             "Envelopes, brown, C4, self-seal, box of 250"}));
  EXPECT_EQ(list->totalOnHand, 55);
}

TEST_F(StockListTest, AnEmptyRegisterListsNoItem) {
  MakeRegister({});
  const std::optional<StockList> list = BuildStockList(StockOrder::Picker);
  // An empty register still gives a list, which sets it apart from one that cannot be read.
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->items.empty());
  EXPECT_EQ(ScreenLines(StockListText(*list)).back(), "Total of 0 items                     0");
}

TEST_F(StockListTest, ARegisterThatCannotBeReadWholeGivesNoListAndSaysSo) {
  MakeRegister(items_, "partial");
  // The reporter is not passed to BuildStockList, so it must exist before the call to catch the
  // message.
  RecordingReporter reporter;
  EXPECT_FALSE(BuildStockList(StockOrder::Picker));
  EXPECT_EQ(reporter.messages, std::vector<std::string>{"Error reading database file"});
}

}  // namespace
}  // namespace qb
