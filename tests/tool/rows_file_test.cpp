// The file that import and count read rows from: opened or refused with the OS's reason, its
// progress measured against its size where it has one; and the refusals of its rows, the first
// hundred named, the rest counted.

#include "tool/rows_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_reporter.h"
#include "support/scripted_progress.h"
#include "support/temp_folder.h"
#include "sys/progress.h"

namespace qb {
namespace {

// RowsFile reports a failed open while it is being built, so the recorder has to stand before it:
// no call but opened() comes between the two, and the message is already there.
TEST(RowsFileTest, AFileThatCannotBeOpenedIsReportedWithTheReason) {
  const test::TempFolder folder("qb_rows_file");
  const std::string missing = folder.file("missing.csv");
  RecordingReporter messages(RecordingReporter::Text::Utf8);
  const RowsFile file(missing);
  EXPECT_FALSE(file.opened());
  EXPECT_EQ(messages.messages, (std::vector<std::string>{"Could not open " + missing +
                                                         ": No such file or directory"}));
}

TEST(RowsFileTest, TheProgressIsOfTheSizeOfARegularFileAndOfNoneForAnEmptyOne) {
  const test::TempFolder folder("qb_rows_file");
  folder.write("rows.csv", "description,quantity\nPens,4\n");
  folder.write("empty.csv", "");
  struct Case {
    const char* name;
    std::uint64_t total;
  };
  // The total is the size in bytes: the heading line takes 21 with its line end and "Pens,4" takes
  // 7, which makes 28. An empty file opens like any other and gives 0, a progress without a total.
  for (const Case c : {Case{"rows.csv", 28}, Case{"empty.csv", 0}}) {
    SCOPED_TRACE(c.name);
    RecordingReporter messages(RecordingReporter::Text::Utf8);
    ScriptedProgress progress;
    const RowsFile file(folder.file(c.name));
    ASSERT_TRUE(file.opened());
    EXPECT_EQ(file.shown(), folder.file(c.name));
    // 0 is the descriptor of standard input, which a named file must not be taken for.
    EXPECT_NE(file.fd(), 0);
    LongWork work("Reading");
    EXPECT_TRUE(file.advance(work, 7));
    EXPECT_EQ(progress.done, 7u);
    EXPECT_EQ(progress.total, c.total);
    EXPECT_TRUE(messages.messages.empty());
  }
}

TEST(RowsFileTest, StandardInputIsShownSoAndNotOpened) {
  RecordingReporter messages(RecordingReporter::Text::Utf8);
  const RowsFile file("-");
  EXPECT_TRUE(file.opened());
  EXPECT_EQ(file.shown(), "standard input");
  EXPECT_EQ(file.fd(), 0);
  EXPECT_TRUE(messages.messages.empty());
}

TEST(RefusalNamesTest, TheFirstHundredAreNamedAndTheRestCounted) {
  RecordingReporter messages(RecordingReporter::Text::Utf8);
  RefusalNames names("items.csv");
  // Rows 2 to 103 are 102 refusals. Rows 2 to 101 use up the hundred names, so the last two are
  // left to the closing line, the 101st message.
  for (std::size_t row = 2; row <= 103; ++row) names.name({row, "why " + std::to_string(row)});
  names.finish();
  EXPECT_EQ(names.count(), 102u);
  ASSERT_EQ(messages.messages.size(), 101u);
  EXPECT_EQ(messages.messages[0], "items.csv: row 2: why 2");
  EXPECT_EQ(messages.messages[99], "items.csv: row 101: why 101");
  EXPECT_EQ(messages.messages[100], "items.csv: 2 more rows were refused");
}

TEST(RefusalNamesTest, ARefusalOfTheWholeFileNamesNoRowAndNoneLeavesNothingToSay) {
  RecordingReporter messages(RecordingReporter::Text::Utf8);
  RefusalNames names("standard input");
  // With nothing refused, finish() stays silent and gives no line about 0 more rows.
  names.finish();
  EXPECT_EQ(names.count(), 0u);
  EXPECT_TRUE(messages.messages.empty());
  // Row 0 stands for the whole file: the message leaves out "row 0:" and goes straight from the
  // file's name to the reason. It still counts as one refusal.
  names.name({0, "line 3: a quote is not closed"});
  names.finish();
  EXPECT_EQ(names.count(), 1u);
  EXPECT_EQ(messages.messages,
            (std::vector<std::string>{"standard input: line 3: a quote is not closed"}));
}

}  // namespace
}  // namespace qb
