// The count sheet's order (by place, the items without one last, then as the picker sorts) and
// its printed lines.

#include "stocktake/count_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_reporter.h"
#include "support/test_register.h"

namespace qb {
namespace {

using test::MakeRecord;

// The comparison is strict: places that differ only in case or in leading zeros, such as Shelf 02
// and Shelf 2, come before each other in neither direction. Sorting relies on that to treat them
// as one place.
TEST(PlaceBeforeTest, PlacesCompareWithoutCaseAndNumbersByValueAndNoPlaceComesLast) {
  struct Case {
    std::string a, b;
    bool before;
  };
  // After equal numbers the comparison goes on with the rest of the text, so Box 9 top does not
  // come before Box 9 bottom. A text that is the beginning of another comes first, as Shelf 2
  // before Shelf 2a.
  const Case cases[] = {
      {"Shelf 2", "Shelf 10", true},
      {"Shelf 10", "Shelf 2", false},
      {"shelf A", "Shelf B", true},
      {"Shelf b", "shelf A", false},
      {"Shelf A", "shelf a", false},
      {"shelf a", "Shelf A", false},
      {"Shelf 02", "Shelf 2", false},
      {"Shelf 2", "Shelf 2a", true},
      {"Cupboard", "Shelf 1", true},
      {"Shelf 1", "", true},
      {"", "Shelf 1", false},
      {"", "", false},
      {"Box 9 top", "Box 9 bottom", false},
      {"B", "Box", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceBefore(c.a, c.b), c.before) << '"' << c.a << "\" before \"" << c.b << '"';
}

TEST(SortForCountSheetTest, ItemsGoByPlaceKeepingThePickersOrderWithinOne) {
  // In the picker's order, as BuildItemList gives them.
  std::vector<CountSheetRow> rows = {
      {1, "A1.LOG", "Envelopes", ""},  {2, "A2.LOG", "Paper", "Shelf 10"},
      {3, "A3.LOG", "Pen", "shelf 2"}, {4, "A4.LOG", "Pencil", "Shelf 2"},
      {5, "A5.LOG", "Stapler", ""},    {6, "A6.LOG", "eraser", "Drawer"},
  };
  // Pen and Pencil share a place but for its case, and Envelopes and Stapler have none. Both pairs
  // must keep the order they came in, so the sort has to be stable.
  SortForCountSheet(rows);
  std::vector<std::string> order;
  for (const CountSheetRow& r : rows) order.push_back(r.description);
  EXPECT_EQ(order,
            (std::vector<std::string>{"eraser", "Pen", "Pencil", "Paper", "Envelopes", "Stapler"}));
}

// The fixture adds nothing of its own; it only gives these register tests their own suite name.
class CountSheetTest : public test::RegisterTest {};

TEST_F(CountSheetTest, TheSheetListsEveryItemWithItsPlaceFromTheLevelsFile) {
  MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pencil", 10), MakeRecord("AAAAAAA2.LOG", "Paper", 3),
                MakeRecord("AAAAAAA3.LOG", "Ink", -2), MakeRecord("AAAAAAA4.LOG", "Clips", 0)});
  // Clips has no line and Ink has one with an empty place. Both count as kept nowhere and go last,
  // in the picker's order.
  test::WriteBytes(path("QUELBX.ITM"),
                   "log name\tminimum\torder up to\twhere kept\r\n"
                   "AAAAAAA1.LOG\t2\t\tShelf 2\r\n"
                   "AAAAAAA2.LOG\t\t\tShelf 1\r\n"
                   "AAAAAAA3.LOG\t5\t9\t\r\n");
  RecordingReporter messages;
  const std::optional<std::vector<CountSheetRow>> sheet = BuildCountSheet();
  ASSERT_TRUE(sheet);
  // The leading number is the item's position in the register, not on the sheet: Paper is listed
  // first but keeps 2.
  EXPECT_EQ(*sheet, (std::vector<CountSheetRow>{{2, "AAAAAAA2.LOG", "Paper", "Shelf 1"},
                                                {1, "AAAAAAA1.LOG", "Pencil", "Shelf 2"},
                                                {4, "AAAAAAA4.LOG", "Clips", ""},
                                                {3, "AAAAAAA3.LOG", "Ink", ""}}));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CountSheetTest, AnEmptyRegisterGivesAnEmptySheet) {
  MakeRegister({});
  const std::optional<std::vector<CountSheetRow>> sheet = BuildCountSheet();
  // An empty sheet is still a result, so the optional must hold a value.
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->empty());
}

TEST(CountSheetLinesTest, ThePrintedSheetHasABlankCountColumnAndNoQuantityOnHand) {
  // At 45 characters the name overruns the 40 of its column, so the space for the count moves to a
  // line below, still under Counted.
  const std::string longName(45, 'x');
  const std::vector<std::string> lines = CountSheetLines(
      {{2, "A2.LOG", "Paper", "Shelf 1"}, {1, "A1.LOG", longName, ""}}, "25/12/2026");
  // The columns of 20, 40 and 10 with two blanks make 72 characters, the width at which the date
  // in the title line ends too.
  const std::string rule =
      std::string(20, '\xC4') + ' ' + std::string(40, '\xC4') + ' ' + std::string(10, '\xC4');
  const std::vector<std::string> expected = {
      "Count Sheet" + std::string(51, ' ') + "25/12/2026",
      "",
      "Where kept           Description                              Counted",
      rule,
      "Shelf 1              Paper                                    __________",
      "                     " + longName,
      "                                                              __________",
      "",
      "2 items",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(CountSheetLines({}, "25/12/2026").back(), "0 items");
}

}  // namespace
}  // namespace qb
