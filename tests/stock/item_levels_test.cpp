// The levels file: which lines are an item's levels, which are damaged, and what a store writes.

#include "stock/item_levels.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "stock/register_lock.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"

namespace qb {
namespace {

// Checks the levels kept by log name in QUELBX.ITM: which lines are accepted, what a store leaves
// in the file, and the sums made from the levels. The file tests start with an empty register and
// no levels file. They either write lines under this header and read them into a map, or store
// levels under an ExclusiveLock and compare the whole file.
constexpr std::string_view Header = "log name\tminimum\torder up to\twhere kept\r\n";

class ItemLevelsTest : public test::RegisterTest {
 protected:
  void SetUp() override { MakeRegister({}); }
  void writeItm(const std::string& lines) const {
    folder_.write("QUELBX.ITM", std::string(Header) + lines);
  }
};

// Numbers here are stricter than typed quantities: "+5", " 5" and "$10" are damaged, though
// ParseQuantity takes such forms. The place may have 20 characters, not 21, and the log name must
// be in capitals with its extension.
TEST_F(ItemLevelsTest, ReadsLevelsAndLeavesOutWhatIsNotOne) {
  struct Case {
    const char* line;
    std::optional<ItemLevels> levels;  // nothing: the line is damaged
  } const cases[] = {
      {"AAAAAAA1.LOG\t5\t20\tShelf 2", ItemLevels{5, 20, "Shelf 2"}},
      {"AAAAAAA1.LOG\t\t\t", ItemLevels{}},
      {"AAAAAAA1.LOG\t-32768\t32767\t", ItemLevels{-32768, 32767, ""}},
      {"AAAAAAA1.LOG\t7\t\tA drawer of twenty c",
       ItemLevels{7, std::nullopt, "A drawer of twenty c"}},
      {"AAAAAAA1.LOG\t32768\t\t", std::nullopt},
      {"AAAAAAA1.LOG\t-32769\t\t", std::nullopt},
      {"AAAAAAA1.LOG\t5x\t\t", std::nullopt},
      {"AAAAAAA1.LOG\t+5\t\t", std::nullopt},
      {"AAAAAAA1.LOG\t 5\t\t", std::nullopt},
      {"AAAAAAA1.LOG\t$10\t\t", std::nullopt},
      {"AAAAAAA1.LOG\t\tten\t", std::nullopt},
      {"AAAAAAA1.LOG\t\t\tA drawer of twenty ch", std::nullopt},
      {"aaaaaaa1.log\t5\t\t", std::nullopt},
      {"AAAAAAA1\t5\t\t", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    writeItm(std::string(c.line) + "\r\n");
    const RecordingReporter messages;
    const std::optional<LevelsByLogName> all = ReadAllLevels(true);
    ASSERT_TRUE(all);
    if (c.levels) {
      // A line with every level empty still gives an entry, unlike a damaged one.
      ASSERT_EQ(all->count("AAAAAAA1.LOG"), 1U);
      EXPECT_EQ(all->at("AAAAAAA1.LOG"), *c.levels);
      EXPECT_TRUE(messages.messages.empty());
    } else {
      EXPECT_TRUE(all->empty());
      EXPECT_EQ(messages.messages, std::vector<std::string>{
                                       path("QUELBX.ITM") +
                                       ", line 2: the line cannot be read and is left as it is."});
    }
  }
}

TEST_F(ItemLevelsTest, AnItemWithoutALineHasNoLevelsAndEmptyLevelsDropTheLine) {
  {
    const std::optional<LevelsByLogName> all = ReadAllLevels(true);
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->empty()) << "a missing file holds nothing";
  }
  // Held across all the stores below, until the test ends.
  const ExclusiveLock lock;
  // A minimum of 0 is a level of its own and is written as "0"; only a level not given leaves its
  // field empty.
  ASSERT_TRUE(StoreLevelsLocked("AAAAAAA1.LOG", {0, std::nullopt, ""}));
  ASSERT_TRUE(StoreLevelsLocked("AAAAAAA2.LOG", {std::nullopt, 9, "Top\x82"}));
  EXPECT_EQ(folder_.read("QUELBX.ITM"),
            std::string(Header) + "AAAAAAA1.LOG\t0\t\t\r\nAAAAAAA2.LOG\t\t9\tTop\x82\r\n");
  // With no level left the whole line goes, rather than staying as a name with empty fields.
  ASSERT_TRUE(StoreLevelsLocked("AAAAAAA1.LOG", {}));
  EXPECT_EQ(folder_.read("QUELBX.ITM"), std::string(Header) + "AAAAAAA2.LOG\t\t9\tTop\x82\r\n");
  const RecordingReporter messages;
  // A refused store gives one message and leaves the line already there unchanged.
  EXPECT_FALSE(StoreLevelsLocked("AAAAAAA2.LOG", {1, 2, "a\tb"}));
  EXPECT_FALSE(StoreLevelsLocked("AAAAAAA2.LOG", {1, 2, std::string(WhereKeptChars + 1, 'x')}));
  EXPECT_EQ(messages.messages.size(), 2U);
  EXPECT_EQ(folder_.read("QUELBX.ITM"), std::string(Header) + "AAAAAAA2.LOG\t\t9\tTop\x82\r\n");
}

TEST_F(ItemLevelsTest, QuantityToOrderIsBlankWithoutAnOrderUpTo) {
  EXPECT_EQ(QuantityToOrder({5, 20, ""}, 3), 17);
  // 32767 - (-32768) is 65535, which needs a type wider than the 16-bit levels.
  EXPECT_EQ(QuantityToOrder({5, 32767, ""}, -32768), 65535) << "no 16-bit overflow";
  EXPECT_EQ(QuantityToOrder({5, std::nullopt, ""}, 3), std::nullopt);
  // Reaching the minimum already counts as low: 5 at a minimum of 5 is low, 6 is not.
  EXPECT_TRUE(IsLow({5, std::nullopt, ""}, 5));
  EXPECT_FALSE(IsLow({5, std::nullopt, ""}, 6));
  EXPECT_FALSE(IsLow({std::nullopt, 20, ""}, -100)) << "no minimum, never low";
}

}  // namespace
}  // namespace qb
