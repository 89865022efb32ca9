/*
 * Checks the text lines of the item picker and the list built from a register file. ItemListLine
 * lays out a line and ItemNumberOfLine reads the item number back from its end, which is how a
 * sorted row leads back to its record. The BuildItemList tests write a register, build the list,
 * then check order, search positions, log names and recorded messages. A failed read costs the
 * lines after it, not those already read.
 */
#include "stock/item_list.h"

#include <errno.h>
#include <gtest/gtest.h>

#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {
namespace {

using test::MakeRecord;
using Messages = std::vector<std::string>;

std::vector<std::uint16_t> Numbers(const ItemList& list) {
  std::vector<std::uint16_t> out;
  for (std::size_t i = 0; i < list.size(); ++i) out.push_back(ItemNumberOfLine(list[i]));
  return out;
}

// The description takes 54 characters, the right-aligned quantity 7 and the left-aligned number at
// least 4, with 4 spaces between: 54 + 4 + 7 + 4 + 4 = 73.
TEST(ItemListLine, Columns) {
  const std::string line = ItemListLine("Pen", -5, 12);
  ASSERT_EQ(line.size(), 73u);
  EXPECT_EQ(line.substr(0, 54), "Pen" + std::string(51, ' '));
  EXPECT_EQ(line.substr(54, 4), "    ");
  EXPECT_EQ(line.substr(58, 7), "     -5");
  EXPECT_EQ(line.substr(65, 4), "    ");
  EXPECT_EQ(line.substr(69), "12  ");
  // A long description is not cut: 60 characters push the later columns 6 to the right, 73 + 6 =
  // 79, so fixed offsets hold only up to 54.
  EXPECT_EQ(ItemListLine(std::string(60, 'd'), 1, 7).size(), 79u);
  EXPECT_EQ(ItemListLine("x", 32767, 65535).substr(58), "  32767    65535");
}

// An empty line, a last token that is no number and a written 0 give the same 0, which no item
// has.
TEST(ItemNumberOfLine, LastToken) {
  const struct {
    std::string line;
    std::uint16_t expected;
  } cases[] = {
      {ItemListLine("Pen", 10, 7), 7},
      {ItemListLine("Pen", 10, 1234), 1234},
      {ItemListLine("Pen", 10, 12345), 12345},
      {ItemListLine(std::string(60, 'd'), -3, 54321), 54321},
      {ItemListLine("Pen", 10, 65535), 65535},
      {"", 0},
      {"Pen    abc ", 0},
      {"Pen    0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ItemNumberOfLine(c.line), c.expected) << c.line;
}

class BuildItemListTest : public test::RegisterTest {
 protected:
  RecordingReporter messages_;
};

TEST_F(BuildItemListTest, SortsByLineTextAndSearchesByLowerBound) {
  MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pencil", 1), MakeRecord("AAAAAAA2.LOG", "Paper", 2),
                MakeRecord("AAAAAAA3.LOG", "Pen", 3), MakeRecord("AAAAAAA4.LOG", "eraser", 4)});
  const auto list = BuildItemList();
  ASSERT_TRUE(list);
  EXPECT_EQ(Numbers(*list), (std::vector<std::uint16_t>{2, 3, 1, 4}));
  EXPECT_EQ(WorkRecord.Description.get(), "eraser");  // the file's last record
  // A position is that of the first line not less than the key, or the size, 4, when there is
  // none. "Penc" passes Paper and Pen, since a space sorts before "c", and stops at Pencil, 2.
  // "\xFF" gives 4 only if bytes compare as unsigned.
  const struct {
    const char* key;
    std::size_t position;
  } searches[] = {{"", 0},  {"P", 0}, {"Pen", 1}, {"Penc", 2}, {"Pens", 3},
                  {"e", 3}, {"p", 4}, {"A", 0},   {"\xFF", 4}};
  for (const auto& s : searches) EXPECT_EQ(list->search(s.key), s.position) << s.key;
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(BuildItemListTest, EachRecordKeepsTheLogNameItWasListedWith) {
  const std::string crafted(255, 'x');  // not a log name, but what the record holds
  MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pencil", 1), MakeRecord(crafted, "Paper", 2),
                MakeRecord("", "Pen", 3)});
  const auto list = BuildItemList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->logNameOf(1), "AAAAAAA1.LOG");
  EXPECT_EQ(list->logNameOf(2), crafted);
  EXPECT_EQ(list->logNameOf(3), "");
  EXPECT_EQ(list->logNameOf(0), "");
  EXPECT_EQ(list->logNameOf(4), "");
}

TEST_F(BuildItemListTest, EqualDescriptionsFollowTheQuantityText) {
  std::vector<StockRecord> items;
  for (int i = 1; i <= 7; ++i) items.push_back(MakeRecord("AAAAAAA1.LOG", "Other", 0));
  items[1] = MakeRecord("AAAAAAA2.LOG", "Pen", 10);  // record 2
  items[6] = MakeRecord("AAAAAAA7.LOG", "Pen", 5);   // record 7
  items[3] = MakeRecord("AAAAAAA4.LOG", "Pen", -5);  // record 4
  MakeRegister(items);
  const auto list = BuildItemList();
  ASSERT_TRUE(list);
  // The four "Other" lines fill positions 0 to 3, so the search gives 4 and the three "Pen" lines
  // follow from there.
  const std::size_t pen = list->search("Pen");
  EXPECT_EQ(ItemNumberOfLine((*list)[pen]), 7);  // "      5" < "     -5" < "     10"
  EXPECT_EQ(ItemNumberOfLine((*list)[pen + 1]), 4);
  EXPECT_EQ(ItemNumberOfLine((*list)[pen + 2]), 2);
}

TEST_F(BuildItemListTest, NoItemsGivesNothing) {
  for (std::string_view bytes : {std::string_view(""), std::string_view("short")}) {
    MakeRawRegister(bytes);
    EXPECT_FALSE(BuildItemList());
  }
  MakeRegister({});
  EXPECT_FALSE(BuildItemList());
  EXPECT_EQ(messages_.messages, Messages{});
}

// Bytes left over after the last whole record are reported, yet the whole items before them are
// still listed. With no whole item there is no list, but the message still comes.
TEST_F(BuildItemListTest, PartialRecordIsAFailedReadAfterTheWholeOnes) {
  MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pen", 1)}, "partial");
  const auto list = BuildItemList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 1u);
  EXPECT_EQ(messages_.messages, Messages{"Error reading database file"});

  messages_.messages.clear();
  MakeRegister({}, "partial");  // record 0 and a piece of record 1
  EXPECT_FALSE(BuildItemList());
  EXPECT_EQ(messages_.messages, Messages{"Error reading database file"});
}

TEST_F(BuildItemListTest, ReadFailureKeepsTheLinesBefore) {
  std::vector<StockRecord> items;
  for (int i = 1; i <= 600; ++i) items.push_back(MakeRecord("AAAAAAA1.LOG", "Item", 1));
  MakeRegister(items);
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  faulty.failOn(OsCall::Read, 2, EIO);  // the second chunk
  const auto list = BuildItemList();
  ASSERT_TRUE(list);
  // The 601 records do not fit one read, so the first chunk gives some lines and the failed second
  // one keeps the list short of 600.
  EXPECT_GT(list->size(), 0u);
  EXPECT_LT(list->size(), 600u);
  EXPECT_EQ(messages_.messages, Messages{"Error reading database file"});

  messages_.messages.clear();
  faulty.failOnPath(OsCall::Open, std::string(StockFileName), 1, EACCES);
  EXPECT_FALSE(BuildItemList());
  EXPECT_EQ(messages_.messages, Messages{"Error reading database file"});
}

TEST_F(BuildItemListTest, LargerRegisterListsOnlyTheFirst65535Items) {
  // Record 0, items 1..65536: the file is written sparsely, so every item reads as zeros.
  MakeRegister({});
  ASSERT_EQ(truncate(datPath_.c_str(), 65537L * 770), 0);
  const auto list = BuildItemList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 65535u);
  // Descriptions and quantities are alike here, so the number's text decides: "9999" sorts after
  // "65535", and 99990 would be beyond the 16-bit limit.
  EXPECT_EQ(ItemNumberOfLine((*list)[list->size() - 1]), 9999);  // text order of the numbers
  EXPECT_EQ(messages_.messages, Messages{"Only the first 65535 items can be listed"});
}

}  // namespace
}  // namespace qb
