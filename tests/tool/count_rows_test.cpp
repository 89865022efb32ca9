// The rows of a count: each names one item of the register, by its log name or its description,
// with a counted quantity and a remark; every bad row is named with its number and reason.

#include "tool/count_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb {
namespace {

// Four items; two of them share a description, so only their log names tell them apart.
ItemsByName FourItems() {
  ItemsByName items;
  items.add(1, "AAAAAAA1.LOG", "Pencils HB");
  // Stored in code page 437, where byte 82 is é and 8A is è; a row that gives this name in UTF-8
  // matches it only once converted.
  items.add(2, "AAAAAAA2.LOG", "Caf\x82 cr\x8Ame");
  items.add(3, "AAAAAAA3.LOG", "Paper A4");
  items.add(4, "AAAAAAA4.LOG", "Paper A4");
  return items;
}

struct Checked {
  std::vector<CountRow> rows;
  std::vector<std::string> refusals;  // "row: reason"
};

// Runs CheckCountRows over a whole CSV text against the four items and flattens each refusal to
// one string, so a test can compare the full list at once and an extra or missing refusal fails
// it. Row 0 stands for a refusal tied to no row, such as a text without a header. The column name
// defaults to the one a count uses.
Checked Check(const std::string& text, const std::string& column = "counted") {
  Checked c;
  std::vector<ImportRefusal> refusals;
  CheckCountRows(text, column, FourItems(), c.rows, refusals);
  for (const ImportRefusal& f : refusals)
    c.refusals.push_back(std::to_string(f.row) + ": " + f.reason);
  return c;
}

// The register's log names end in the item's number, so the expected log name is built from that
// number. A row that names its item by description, or by a log name in lower case without its
// ending, must still come out with the log name as the register holds it.
TEST(CountRowsTest, EachGoodRowNamesItsItemByLogNameOrDescription) {
  struct Case {
    const char* row;  // under the header log_name,description,counted,remark
    std::uint16_t number;
    std::int16_t counted;
    const char* remark;
  } cases[] = {
      {"AAAAAAA1.LOG,,12,", 1, 12, ""},
      {"aaaaaaa1,,12,", 1, 12, ""},                      // its case and ".LOG" do not matter
      {",Pencils HB,-3,shelf B", 1, -3, "shelf B"},      // the description, exactly
      {"AAAAAAA1.LOG,Pencils HB,0,", 1, 0, ""},          // both, naming the same item
      {",Caf\xC3\xA9 cr\xC3\xA8me,$1F,", 2, 31, ""},     // UTF-8 in, ParseNumber's forms
      {"AAAAAAA4.LOG,,32767,", 4, 32767, ""},            // a shared description: by log name
      {"AAAAAAA3.LOG,Paper A4,-32768,", 3, -32768, ""},  // ...or by both
      {",Pencils HB, 7,\"boxed, sealed\"", 1, 7, "boxed, sealed"},
  };
  for (const Case& c : cases) {
    const Checked r = Check(std::string("log_name,description,counted,remark\r\n") + c.row);
    EXPECT_EQ(r.refusals, std::vector<std::string>{}) << c.row;
    ASSERT_EQ(r.rows.size(), 1u) << c.row;
    // The header is row 1, so the single row under it is row 2, as a spreadsheet numbers it.
    EXPECT_EQ(r.rows[0].row, 2u);
    EXPECT_EQ(r.rows[0].number, c.number) << c.row;
    EXPECT_EQ(r.rows[0].logName, "AAAAAAA" + std::to_string(c.number) + ".LOG") << c.row;
    // The hexadecimal form $1F gives 1 × 16 + 15 = 31. The blank before the 7 is accepted here,
    // while the blank after the 3 in the next test is not.
    EXPECT_EQ(r.rows[0].quantity, c.counted) << c.row;
    EXPECT_EQ(r.rows[0].remark, c.remark) << c.row;
  }
}

// The cases pin the edges: 32767 and -32768 pass in the test above, while 32768 and -32769, one
// step beyond the 16-bit range, are refused. A description must match in case, unlike a log name,
// and a shared one is refused with the numbers of its items instead of picking the first.
TEST(CountRowsTest, EachBadRowIsNamedWithItsReason) {
  struct Case {
    const char* row;
    const char* reason;
  } cases[] = {
      {"ZZZZZZZZ.LOG,,1,", "no item has the log name ZZZZZZZZ.LOG"},
      {"AAAA-AA1,,1,", "the log name \"AAAA-AA1\" is not eight characters 0-9 and A-Z"},
      {",Pencils,1,", "no item is described as \"Pencils\""},
      {",pencils hb,1,", "no item is described as \"pencils hb\""},
      {",Paper A4,1,",
       "2 items are described as \"Paper A4\" (numbers 3 and 4): name it by its log name"},
      {"AAAAAAA1.LOG,Paper A4,1,",
       "the log name AAAAAAA1.LOG is the item \"Pencils HB\", not \"Paper A4\""},
      {",,1,", "it names no item (neither a log name nor a description)"},
      {",Pencils HB,,", "the counted quantity \"\" is not a number"},
      {",Pencils HB,ten,", "the counted quantity \"ten\" is not a number"},
      {",Pencils HB,3 ,", "the counted quantity \"3 \" is not a number"},
      {",Pencils HB,32768,", "the counted quantity 32768 lies outside -32768 to 32767"},
      {",Pencils HB,-32769,", "the counted quantity -32769 lies outside -32768 to 32767"},
      {",Pencils HB,1,\xE2\x82\xAC",
       "the remark holds \"\xE2\x82\xAC\" (U+20AC), which code page 437 cannot store"},
      {",Pencils HB,1,a\tb", "the remark holds the control character U+0009"},
      {",Euro \xE2\x82\xAC,1,",
       "the description holds \"\xE2\x82\xAC\" (U+20AC), which code page 437 cannot store"},
      {",Pencils HB,1", "it has 3 fields, the header 4"},
  };
  for (const Case& c : cases) {
    const Checked r = Check(std::string("log_name,description,counted,remark\r\n") + c.row);
    // Comparing the whole list also proves that a bad row gets a single reason, even where more
    // than one field could be at fault.
    EXPECT_EQ(r.refusals, std::vector<std::string>{std::string("2: ") + c.reason}) << c.row;
    // A refused row must not reach the rows to be booked as well.
    EXPECT_TRUE(r.rows.empty()) << c.row;
  }
  // A remark as long as the movement dialog takes, and one longer.
  const std::string header = "description,counted,remark\n";
  // The row holds exactly 80 characters of remark, the longest accepted; the next check adds one
  // more.
  EXPECT_EQ(Check(header + "Pencils HB,1," + std::string(80, 'r')).refusals.size(), 0u);
  EXPECT_EQ(Check(header + "Pencils HB,1," + std::string(81, 'r')).refusals,
            std::vector<std::string>{"2: the remark has 81 characters, more than 80"});
}

TEST(CountRowsTest, AnItemNamedTwiceIsRefusedAtItsSecondRowWhicheverWayItIsNamed) {
  // The header is row 1. Row 2 takes item 1 and row 3 takes item 3; row 4 names item 1 again by
  // log name, and row 6 names item 3 again by both. The empty row 5 is passed over without a
  // refusal but still counts, or the last refusals would carry 5 and 6. The header also shows that
  // case, the blank in "Log Name" and the order of the columns do not matter.
  const Checked r = Check(
      "Description,Log Name,Counted\n"
      "Pencils HB,,1\n"
      ",AAAAAAA3.LOG,2\n"
      ",aaaaaaa1,3\n"
      "\n"
      "Paper A4,AAAAAAA3.LOG,4\n"
      "bad row,,x\n");
  // Row 7 describes no item in the register either, yet its reason is the quantity: that is
  // checked before the item is looked up.
  EXPECT_EQ(r.refusals, (std::vector<std::string>{
                            "4: the item \"Pencils HB\" is named in row 2 already",
                            "6: the item \"Paper A4\" is named in row 3 already",
                            "7: the counted quantity \"x\" is not a number",
                        }));
  // The first row to name an item is kept, and good rows are returned even when others are
  // refused, so a caller has to look at the refusals before it acts on the rows.
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].number, 1);
  EXPECT_EQ(r.rows[1].number, 3);
  EXPECT_EQ(r.rows[1].description, "Paper A4") << "a row named by log name gets the description";
}

// A fault in the header is reported as row 1. An empty text and broken quoting belong to no row
// and get 0; for the quoting, the line goes into the reason instead. Two columns that differ only
// in case count as the same column named twice.
TEST(CountRowsTest, TheHeaderMustNameAnItemColumnAndTheCountedOne) {
  struct Case {
    const char* text;
    const char* refusal;
  } cases[] = {
      {"", "0: no header row (the columns log_name or description, counted and remark)"},
      {"counted,remark\n1,x\n",
       "1: the header row has neither a log_name nor a description column"},
      {"description,remark\nPens,x\n", "1: the header row has no counted column"},
      // An export's quantity is the book quantity: taken for a count, it would count every item
      // at what the register says.
      {"item,description,quantity,log_name\n1,Pencils HB,7,AAAAAAA1.LOG\n",
       "1: the header row has no counted column (its quantity column is the quantity on hand, not "
       "a count)"},
      {"description,counted,Counted\nPens,1,2\n",
       "1: the header row names the column counted twice"},
      {"description,counted\n\"Pens,1\n", "0: line 2: a quoted field is not closed"},
  };
  for (const Case& c : cases) {
    const Checked r = Check(c.text);
    EXPECT_EQ(r.refusals, std::vector<std::string>{c.refusal}) << c.text;
    EXPECT_TRUE(r.rows.empty());
  }
}

// The column name passed in decides both which column must be there and how a refusal words it:
// "the quantity" here, "the counted quantity" for a count.
TEST(CountRowsTest, TheRowsOfAnInTakeTheirQuantityColumn) {
  const Checked r = Check("log_name,quantity,remark\nAAAAAAA2.LOG,5,delivery\n", "quantity");
  EXPECT_EQ(r.refusals, std::vector<std::string>{});
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].quantity, 5);
  EXPECT_EQ(r.rows[0].remark, "delivery");
  EXPECT_EQ(Check("log_name,quantity\nAAAAAAA2.LOG,x\n", "quantity").refusals,
            std::vector<std::string>{"2: the quantity \"x\" is not a number"});
}

}  // namespace
}  // namespace qb
