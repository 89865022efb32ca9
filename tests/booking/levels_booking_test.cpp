// Levels under the booking service: stored only on the item picked, dropped with a removed item
// in the same lock, and kept by the item a removal moves to another number.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "booking/booking_service.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "logs/log_writer.h"
#include "stock/item_levels.h"
#include "stock/stock_file.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"

namespace qb {
namespace {

using test::MakeRecord;

// Every test starts with three items numbered in the order given: 1 Pencil, 2 Paper, 3 Pen. Calls
// name an item by number and log name together, and the tests rely on the number changing while
// the log name stays.
class LevelsBookingTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    const std::vector<StockRecord> items = {MakeRecord("AAAAAAA1.LOG", "Pencil", 10),
                                            MakeRecord("AAAAAAA2.LOG", "Paper", 20),
                                            MakeRecord("AAAAAAA3.LOG", "Pen", 30)};
    MakeRegister(items);
    for (const StockRecord& r : items) test::WriteBytes(path(r.LogName.view()), LogHeader("x"));
  }
  // When ReadAllLevels returns nothing this gives an empty map, so an empty result alone does not
  // tell "no levels" from a failed read.
  static LevelsByLogName all() { return ReadAllLevels(true).value_or(LevelsByLogName{}); }
};

TEST_F(LevelsBookingTest, ARemovalDropsTheItemsLevelsAndTheMovedItemKeepsItsOwn) {
  ASSERT_TRUE(StoreItemLevels(1, "AAAAAAA1.LOG", {1, 5, "Box"}));
  ASSERT_TRUE(StoreItemLevels(2, "AAAAAAA2.LOG", {2, 6, ""}));
  ASSERT_TRUE(StoreItemLevels(3, "AAAAAAA3.LOG", {3, 7, "Shelf"}));
  // Removing item 1 moves Pen (item 3) into number 1.
  ASSERT_TRUE(RemovePickedItem(1, "AAAAAAA1.LOG"));
  // Loads item 1 into the shared WorkRecord, which the next line reads.
  ASSERT_TRUE(ReadRecord(1));
  EXPECT_EQ(WorkRecord.LogName.get(), "AAAAAAA3.LOG");
  const LevelsByLogName after = all();
  // The whole map is compared, so a line left behind for AAAAAAA1.LOG fails the test just as a
  // lost one would.
  EXPECT_EQ(after,
            (LevelsByLogName{{"AAAAAAA2.LOG", {2, 6, ""}}, {"AAAAAAA3.LOG", {3, 7, "Shelf"}}}));
  // The moved item is changed under its new number, by its log name.
  ASSERT_TRUE(StoreItemLevels(1, "AAAAAAA3.LOG", {4, 8, "Shelf"}));
  EXPECT_EQ(all().at("AAAAAAA3.LOG"), (ItemLevels{4, 8, "Shelf"}));
}

// Sets levels, replaces them, then clears them with an empty ItemLevels. Each remark gives the new
// levels first and the old ones in brackets, leaving out parts that are not set. The quantity is
// 20 on both sides, since levels move no stock.
TEST_F(LevelsBookingTest, EachLevelsChangeHasItsJournalLine) {
  ASSERT_TRUE(StoreItemLevels(2, "AAAAAAA2.LOG", {1, 5, "Box"}));
  ASSERT_TRUE(StoreItemLevels(2, "AAAAAAA2.LOG", {std::nullopt, 8, ""}));
  ASSERT_TRUE(StoreItemLevels(2, "AAAAAAA2.LOG", {}));
  std::vector<JournalEntry> entries;
  ReadJournal(path("QUELBX.JNL"), [&](const JournalEntry& e) { entries.push_back(e); });
  // Must stop the test on a mismatch: the loop indexes remarks by entry, and a fourth entry would
  // read past its end.
  ASSERT_EQ(entries.size(), 3U);
  const std::string remarks[] = {"minimum 1, order up to 5, kept Box (was no levels)",
                                 "order up to 8 (was minimum 1, order up to 5, kept Box)",
                                 "no levels (was order up to 8)"};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].operation, "Levels");
    EXPECT_EQ(entries[i].logName, "AAAAAAA2.LOG");
    EXPECT_EQ(entries[i].description, "Paper");
    EXPECT_EQ(entries[i].before, 20);
    EXPECT_EQ(entries[i].after, 20);
    EXPECT_EQ(entries[i].remark, remarks[i]);
  }
}

TEST_F(LevelsBookingTest, LevelsGoOnlyToTheItemPicked) {
  ASSERT_TRUE(RemovePickedItem(1, "AAAAAAA1.LOG"));  // Pen is number 1 now
  const std::string before = folder_.read("QUELBX.ITM");
  // Created after the removal, so it holds only what the two refused calls report, one message
  // each.
  const RecordingReporter messages;
  EXPECT_FALSE(StoreItemLevels(1, "AAAAAAA1.LOG", {1, 5, ""})) << "picked before the removal";
  EXPECT_FALSE(StoreItemLevels(3, "AAAAAAA3.LOG", {1, 5, ""})) << "no number 3 any more";
  EXPECT_EQ(messages.messages, std::vector<std::string>(2, std::string(ItemChangedText)));
  EXPECT_EQ(folder_.read("QUELBX.ITM"), before);
  EXPECT_TRUE(all().empty());
}

TEST_F(LevelsBookingTest, AnUnreadableLevelsFileIsNeverWrittenOver) {
  // A line for AAAAAAA1.LOG with no header before it, which makes the file unreadable as a whole.
  const std::string damaged = "no header\r\nAAAAAAA1.LOG\t1\t2\t\r\n";
  folder_.write("QUELBX.ITM", damaged);
  const RecordingReporter messages;
  EXPECT_FALSE(StoreItemLevels(2, "AAAAAAA2.LOG", {1, 5, ""}));
  // The removal itself goes ahead; its levels stay for the check to find.
  EXPECT_TRUE(RemovePickedItem(1, "AAAAAAA1.LOG"));
  // Byte for byte as written, so the line of the removed item 1 is still there.
  EXPECT_EQ(folder_.read("QUELBX.ITM"), damaged);
  EXPECT_EQ(messages.messages.size(), 2U);
}

}  // namespace
}  // namespace qb
