// The stocktake's progress file QUELBX.STK: which stocktake is on record, what a count notes in
// it, what is kept as it was (damaged lines, unknown columns), and the journal's counts since it
// began.

#include "stocktake/stocktake_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/journal_line.h"
#include "stocktake/iso_seconds.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"

namespace qb {
namespace {

// Checks the progress file from both sides: bytes are planted on disk, the functions under test
// are called, and the returned progress, the file's bytes and the reported messages are compared.
// Progress is a beginning time plus the set of logs counted since then, and NoteCountedLocked must
// write what a later read can find. IsoSeconds is tested first, in a table of its own, because
// times here carry different offsets and their text does not sort by moment. The last test merges
// the journal's counts into a progress made by hand, with no progress file involved.
TEST(IsoSecondsTest, TimesAtOtherOffsetsCompareAsMomentsAndMalformedOnesAreNone) {
  struct Case {
    std::string iso;
    std::optional<std::int64_t> seconds;
  };
  // The offset is subtracted from the local time: 19:30 at -04:30 on 31 December 1969 is 24:00
  // UTC, so 0, and 13:05:09 at +01:00 is 12:05:09 UTC. The rejected rows each break one rule, such
  // as 29 February in a common year, hour 24, a blank for the T, an offset without its colon, or Z
  // in place of an offset.
  const Case cases[] = {
      {"1970-01-01T00:00:00+00:00", 0},
      {"1970-01-01T01:00:00+01:00", 0},
      {"1969-12-31T19:30:00-04:30", 0},
      {"2026-12-25T13:05:09+01:00", 1798200309},
      {"2024-02-29T00:00:00+00:00", 1709164800},
      {"2023-02-29T00:00:00+00:00", std::nullopt},
      {"2026-13-01T00:00:00+00:00", std::nullopt},
      {"2026-12-25T24:00:00+00:00", std::nullopt},
      {"2026-12-25 13:05:09+01:00", std::nullopt},
      {"2026-12-25T13:05:09+0100", std::nullopt},
      {"2026-12-25T13:05:09Z", std::nullopt},
      {"", std::nullopt},
      {"2026-1a-25T13:05:09+01:00", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(IsoSeconds(c.iso), c.seconds) << c.iso;
}

class StocktakeProgressTest : public test::RegisterTest {
 protected:
  static constexpr const char* Header = "log name\tbegan\tcounted\r\n";
  std::string stk() const { return test::ReadBytes(path("QUELBX.STK")); }
  RecordingReporter messages_;
};

// No file is a normal state and not a failure: the optional holds a progress with an empty
// beginning, whereas an unreadable file gives no progress at all. Reading must not create the file
// either.
TEST_F(StocktakeProgressTest, AMissingFileHasNoStocktakeOnRecord) {
  const std::optional<StocktakeProgress> p = ReadStocktakeProgress(true);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->began, "");
  EXPECT_TRUE(p->counted.empty());
  EXPECT_FALSE(exists("QUELBX.STK"));
}

TEST_F(StocktakeProgressTest, ACountIsNotedAndTheLinesOfAnEarlierStocktakeGo) {
  test::WriteBytes(path("QUELBX.STK"),
                   std::string(Header) +
                       "AAAAAAA1.LOG\t2026-12-20T09:00:00+01:00\t2026-12-20T09:10:00+01:00\r\n");
  const std::string began = "2026-12-25T08:00:00+00:00";
  // The line on disk belongs to a beginning five days older, so this first note replaces it. The
  // next call passes the same beginning and must therefore keep AAAAAAA2.LOG.
  ASSERT_TRUE(NoteCountedLocked(began, "AAAAAAA2.LOG", "2026-12-25T08:01:00+00:00"));
  // A desk an hour east notes its count in the same stocktake.
  const std::optional<StocktakeProgress> p =
      NoteCountedLocked(began, "AAAAAAA3.LOG", "2026-12-25T09:02:00+01:00");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->began, began);
  EXPECT_EQ(p->counted, (std::unordered_set<std::string>{"AAAAAAA2.LOG", "AAAAAAA3.LOG"}));
  // Times are written as they were passed in, with the desk's own offset: 09:02 at +01:00 is not
  // turned into 08:02 at +00:00.
  EXPECT_EQ(stk(), std::string(Header) +
                       "AAAAAAA2.LOG\t2026-12-25T08:00:00+00:00\t2026-12-25T08:01:00+00:00\r\n"
                       "AAAAAAA3.LOG\t2026-12-25T08:00:00+00:00\t2026-12-25T09:02:00+01:00\r\n");
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(StocktakeProgressTest, ADamagedLineIsReportedByPathAndLineAndKeptWithAnUnknownColumn) {
  test::WriteBytes(path("QUELBX.STK"),
                   "log name\tbegan\tcounted\tdesk\r\n"
                   "AAAAAAA1.LOG\t2026-12-25T08:00:00+00:00\t2026-12-25T08:05:00+00:00\tdesk3\r\n"
                   "AAAAAAA2.LOG\tyesterday\t2026-12-25T08:06:00+00:00\t\r\n"
                   "AAAAAAA1.LOG\t2026-12-25T08:00:00+00:00\t2026-12-25T08:07:00+00:00\t\r\n");
  const std::optional<StocktakeProgress> read = ReadStocktakeProgress(true);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->began, "2026-12-25T08:00:00+00:00");
  EXPECT_EQ(read->counted, (std::unordered_set<std::string>{"AAAAAAA1.LOG"}));
  const std::string shown = path("QUELBX.STK");
  EXPECT_EQ(
      messages_.messages,
      (std::vector<std::string>{
          shown + ", line 3: the line cannot be read and is left as it is.",
          shown + ", line 4: AAAAAAA1.LOG is on line 2 already; this line is left as it is."}));

  // Adding a count must leave the earlier lines byte for byte, including the two that were
  // reported. The new line ends in a tab because it has an empty field for the unknown fourth
  // column.
  ASSERT_TRUE(NoteCountedLocked(read->began, "AAAAAAA3.LOG", "2026-12-25T08:09:00+00:00"));
  EXPECT_EQ(stk(),
            "log name\tbegan\tcounted\tdesk\r\n"
            "AAAAAAA1.LOG\t2026-12-25T08:00:00+00:00\t2026-12-25T08:05:00+00:00\tdesk3\r\n"
            "AAAAAAA2.LOG\tyesterday\t2026-12-25T08:06:00+00:00\t\r\n"
            "AAAAAAA1.LOG\t2026-12-25T08:00:00+00:00\t2026-12-25T08:07:00+00:00\t\r\n"
            "AAAAAAA3.LOG\t2026-12-25T08:00:00+00:00\t2026-12-25T08:09:00+00:00\t\r\n");
}

TEST_F(StocktakeProgressTest, AFileWhoseFirstLineIsNoHeadingIsNeitherReadNorWritten) {
  const std::string bytes = "AAAAAAA1.LOG\t2026-12-25T08:00:00+00:00\r\n";
  test::WriteBytes(path("QUELBX.STK"), bytes);
  EXPECT_FALSE(ReadStocktakeProgress(true));
  // Writing is refused as well as reading, so the bytes stay untouched for someone to look at.
  EXPECT_FALSE(
      NoteCountedLocked("2026-12-25T08:00:00+00:00", "AAAAAAA2.LOG", "2026-12-25T08:09:00+00:00"));
  EXPECT_EQ(stk(), bytes);
  // One message is expected from each of the two refused calls; the size is asserted first because
  // the next line indexes the list.
  ASSERT_EQ(messages_.messages.size(), 2u);
  EXPECT_NE(messages_.messages[0].find(path("QUELBX.STK")), std::string::npos);
}

TEST_F(StocktakeProgressTest, EndingTheStocktakeErasesTheFile) {
  test::WriteBytes(path("QUELBX.STK"), Header);
  EXPECT_TRUE(EndStocktakeLocked());
  EXPECT_FALSE(exists("QUELBX.STK"));
  EXPECT_TRUE(EndStocktakeLocked());  // nothing on record: nothing to do
  EXPECT_TRUE(messages_.messages.empty());
}

// The beginning is 09:00 UTC and is inclusive: 10:00 at +01:00 is that same moment and counts,
// while 08:59:59 does not. 05:00 at -05:00 is 10:00 UTC and counts too, though compared as text it
// would fall before the beginning.
TEST_F(StocktakeProgressTest, TheJournalsCountsSinceTheBeginningCountAsCounted) {
  std::string journal = JournalHeaderLine() + "\r\n";
  auto line = [&journal](const std::string& time, const std::string& op, const std::string& log) {
    journal += FormatJournalLine({time, "anna", "desk3", op, log, "Pencil", 1, 2, "", {}}) + "\r\n";
  };
  line("2026-12-25T08:59:59+00:00", "Count", "AAAAAAA1.LOG");  // before it began
  line("2026-12-25T10:00:00+01:00", "Count", "AAAAAAA2.LOG");  // the same moment it began
  line("2026-12-25T09:30:00+00:00", "In", "AAAAAAA3.LOG");     // no count
  line("2026-12-25T05:00:00-05:00", "Count", "AAAAAAA4.LOG");  // after, at a desk west
  test::WriteBytes(path("QUELBX.JNL"), journal);
  StocktakeProgress p{"2026-12-25T09:00:00+00:00", {"AAAAAAA5.LOG"}};
  // Counts are added to the set already there, so AAAAAAA5.LOG stays although the journal has no
  // line for it.
  AddJournalCounts(p, path("QUELBX.JNL"));
  EXPECT_EQ(p.counted,
            (std::unordered_set<std::string>{"AAAAAAA2.LOG", "AAAAAAA4.LOG", "AAAAAAA5.LOG"}));
}

}  // namespace
}  // namespace qb
