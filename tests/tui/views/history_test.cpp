/*
 * Checks that History keeps a separate list of texts for each id, with the latest added in front.
 * A table of adds covers repeats, empty texts and differences in case, a run past the limit shows
 * which entries fall out, and two applications show that neither sees the other's texts. Texts go
 * in through add and are read back through list, with no dialog or event involved.
 */
#include "tui/views/history.h"

#include <gtest/gtest.h>

#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"

namespace tui {
namespace {

using List = std::vector<std::string>;

TEST(History, MostRecentFirstWithoutDuplicatesPerId) {
  struct Case {
    List added;
    List expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{"A.PAL"}, {"A.PAL"}},
      {{"A.PAL", "B.PAL", "C.PAL"}, {"C.PAL", "B.PAL", "A.PAL"}},
      {{"A.PAL", "B.PAL", "A.PAL"}, {"A.PAL", "B.PAL"}},
      {{"A.PAL", "", "B.PAL"}, {"B.PAL", "A.PAL"}},
      {{"a.pal", "A.PAL"}, {"A.PAL", "a.pal"}},  // texts are kept as typed
  };
  for (const Case& c : cases) {
    History h;
    for (const std::string& t : c.added) h.add(100, t);
    EXPECT_EQ(h.list(100), c.expected) << ::testing::PrintToString(c.added);
    EXPECT_TRUE(h.list(101).empty());
  }
}

TEST(History, KeepsTheNewestEntriesOnly) {
  History h;
  for (int i = 0; i < 25; ++i) h.add(1, std::to_string(i));
  ASSERT_EQ(h.list(1).size(), History::kMaxEntries);
  // Of 0 to 24 the twenty newest stay, 24 down to 5; the first five added are gone.
  EXPECT_EQ(h.list(1).front(), "24");
  EXPECT_EQ(h.list(1).back(), "5");
  h.add(1, "10");  // already there: moves up, nothing dropped
  EXPECT_EQ(h.list(1).size(), History::kMaxEntries);
  EXPECT_EQ(h.list(1)[0], "10");
  EXPECT_EQ(h.list(1)[1], "24");
  h.clear(1);
  EXPECT_TRUE(h.list(1).empty());
}

TEST(History, EachApplicationHasItsOwn) {
  HeadlessDriver d1, d2;
  Application a1(d1), a2(d2);
  a1.history().add(100, "OCEAN.PAL");
  EXPECT_EQ(a1.history().list(100), List{"OCEAN.PAL"});
  EXPECT_TRUE(a2.history().list(100).empty());
}

}  // namespace
}  // namespace tui
