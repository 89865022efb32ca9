// Table side files: what a reader keeps (unknown columns, damaged lines, a second line of a key)
// and what it reports, what a missing or odd file is, and the whole rewrite through a temporary
// file that a crash cannot leave half written.

#include "side_files/side_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/temp_folder.h"
#include "sys/os.h"

namespace qb {
namespace {

// Tests reading a tab-separated table into a SideTable, changing it in memory and writing it back,
// with files in a temporary folder. The tests share this schema of three columns, and compare the
// table's text or the rewritten file byte for byte, because lines that cannot be read have to
// survive. The tests of the write's steps put a FaultyOs in use only after the table was read, to
// record the syncs or to fail one step.
SideTableSchema Schema() {
  SideTableSchema schema;
  schema.columns = {"key", "a", "b"};
  // "a" must be digits when given.
  schema.readable = [](const std::vector<std::string>& fields) {
    // An empty field has no offending character and passes. The fields come in schema order, not
    // file order: with the columns key, new, a, b the row "K1, keep me, 1, x" is accepted because
    // index 1 is "1", not "keep me".
    return fields[1].find_first_not_of("0123456789") == std::string::npos;
  };
  return schema;
}

using Fields = std::vector<std::string>;

struct ReadCase {
  const char* name;
  std::string bytes;
  // In file order, since the keys are compared as a sequence.
  std::vector<std::pair<std::string, Fields>> rows;  // key -> known fields
  std::vector<std::string> messages;
  std::string rewritten;  // the text written back without a change ("" = as read)
};

class SideTableTest : public ::testing::Test {
 protected:
  test::TempFolder folder_{"qb_side"};
  const std::string path_ = folder_.file("QUELBX.TBL");
};

TEST_F(SideTableTest, ReadsKeepsAndReportsLineByLine) {
  const std::string at = path_ + ", line ";
  const std::vector<ReadCase> cases = {
      {"missing file", "", {}, {}, "key\ta\tb\r\n"},
      {"plain",
       "key\ta\tb\r\nK1\t1\tx\r\nK2\t\t\r\n",
       {{"K1", {"K1", "1", "x"}}, {"K2", {"K2", "", ""}}},
       {},
       ""},
      {"unknown column kept, in its place",
       "key\tnew\ta\tb\r\nK1\tkeep me\t1\tx\r\n",
       {{"K1", {"K1", "1", "x"}}},
       {},
       ""},
      {"known column missing: added empty",
       "key\ta\r\nK1\t7\r\n",
       {{"K1", {"K1", "7", ""}}},
       {},
       "key\ta\tb\r\nK1\t7\t\r\n"},
      {"known column missing, a damaged line padded so it stays damaged",
       "key\ta\r\nK1\t7\r\nK2\t1\tx\r\n",
       {{"K1", {"K1", "7", ""}}},
       {at + "3: the line cannot be read and is left as it is."},
       "key\ta\tb\r\nK1\t7\t\r\nK2\t1\tx\t\r\n"},
      {"bare LF and no last line end read too",
       "key\ta\tb\nK1\t1\tx",
       {{"K1", {"K1", "1", "x"}}},
       {},
       "key\ta\tb\r\nK1\t1\tx\r\n"},
      {"damaged lines kept as they are, the others read",
       "key\ta\tb\r\nK1\tone\tx\r\nK2\t2\tx\r\nshort\r\n\t3\tno key\r\nK3\t3\t\r\n",
       {{"K2", {"K2", "2", "x"}}, {"K3", {"K3", "3", ""}}},
       {at + "2: the line cannot be read and is left as it is.",
        at + "4: the line cannot be read and is left as it is.",
        at + "5: the line cannot be read and is left as it is."},
       ""},
      {"a key twice: the first counts",
       "key\ta\tb\r\nK1\t1\tfirst\r\nK2\t2\t\r\nK1\t9\tsecond\r\n",
       {{"K1", {"K1", "1", "first"}}, {"K2", {"K2", "2", ""}}},
       {at + "4: K1 is on line 2 already; this line is left as it is."},
       ""},
      {"empty lines are passed over",
       "key\ta\tb\r\n\r\nK1\t1\tx\r\n\r\n",
       {{"K1", {"K1", "1", "x"}}},
       {},
       "key\ta\tb\r\nK1\t1\tx\r\n"},
      {"a lone CR inside a line",
       "key\ta\tb\r\nK1\t1\tx\ry\r\n",
       {},
       {at + "2: the line cannot be read and is left as it is."},
       ""},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts without a file, and empty bytes leave it missing. The table must still
    // exist then, with no rows and the schema's header as its text.
    std::filesystem::remove(path_);
    if (!c.bytes.empty()) folder_.write("QUELBX.TBL", c.bytes);
    const RecordingReporter messages;
    std::optional<SideTable> table = ReadSideTable(path_, Schema());
    ASSERT_TRUE(table);
    // The reporter was made before the read, so the comparison covers what the read says as well
    // as what this call says.
    table->reportProblems();
    EXPECT_EQ(messages.messages, c.messages);
    std::vector<std::string> keys;
    for (const auto& [key, fields] : c.rows) {
      keys.push_back(key);
      EXPECT_EQ(table->find(key), fields) << key;
    }
    // Looking up the expected keys would not notice an extra row; this shows that damaged and
    // repeated lines add none.
    EXPECT_EQ(table->keys(), keys);
    EXPECT_EQ(table->text(), c.rewritten.empty() ? c.bytes : c.rewritten);
  }
}

TEST_F(SideTableTest, ASetKeepsUnknownFieldsAndReplacesDamagedLinesOfItsKey) {
  folder_.write("QUELBX.TBL",
                "key\tnew\ta\tb\r\nK1\tkeep me\t1\tx\r\nK2\tbad\tno\t\r\nK3\t\t3\t\r\n");
  std::optional<SideTable> table = ReadSideTable(path_, Schema());
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->set({"K1", "5", "y"}));
  // K2 has only a damaged line, so there is no row to keep fields from: its "bad" in the unknown
  // column is gone and that column is written empty. K1 was a readable row and keeps its "keep
  // me".
  EXPECT_TRUE(table->set({"K2", "2", "fixed"}));
  // A key not yet in the table goes after the last line, with the unknown column empty.
  EXPECT_TRUE(table->set({"K4", "", "new"}));
  EXPECT_TRUE(table->erase("K3"));
  EXPECT_FALSE(table->erase("K9"));
  ASSERT_TRUE(WriteSideTable(*table));
  EXPECT_EQ(folder_.read("QUELBX.TBL"),
            "key\tnew\ta\tb\r\nK1\tkeep me\t5\ty\r\nK2\t\t2\tfixed\r\nK4\t\t\tnew\r\n");
  EXPECT_FALSE(folder_.exists("QUELBX.TB$"));
}

TEST_F(SideTableTest, AKeptLineIsDroppedByItsLineAloneAndTheRowOfItsKeyStays) {
  // Line 3 repeats K1, line 4 cannot be read.
  folder_.write("QUELBX.TBL", "key\tnew\ta\tb\r\nK1\tkeep\t1\tx\r\nK1\t\t2\ty\r\nK2\t\tno\t\r\n");
  std::optional<SideTable> table = ReadSideTable(path_, Schema());
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->dropKeptLine(2)) << "line 2 is a row, not a kept line";
  EXPECT_FALSE(table->dropKeptLine(9));
  EXPECT_TRUE(table->dropKeptLine(3));
  EXPECT_FALSE(table->dropKeptLine(3)) << "dropped once";
  ASSERT_TRUE(WriteSideTable(*table));
  EXPECT_EQ(folder_.read("QUELBX.TBL"), "key\tnew\ta\tb\r\nK1\tkeep\t1\tx\r\nK2\t\tno\t\r\n");
  EXPECT_EQ(table->find("K1"), (Fields{"K1", "1", "x"}));
}

TEST_F(SideTableTest, AFieldThatWouldBreakTheLineIsRefused) {
  SideTable table(path_, Schema());
  // A tab would start another column, and a CR or LF would end or damage the line. The last two
  // have an empty key and one field too few.
  for (const Fields& fields : {Fields{"K1", "1", "a\tb"}, Fields{"K1", "1", "a\r"},
                               Fields{"K1\n", "1", ""}, Fields{"", "1", ""}, Fields{"K1", "1"}}) {
    EXPECT_FALSE(table.set(fields)) << ::testing::PrintToString(fields);
  }
  // A refused set leaves no partial row behind; the text is the header alone.
  EXPECT_EQ(table.size(), 0U);
  EXPECT_EQ(table.text(), "key\ta\tb\r\n");
}

TEST_F(SideTableTest, AFileThatCannotBeTakenIsReportedAndNotRead) {
  const std::string header = path_ + ": " + std::string(SideTableHeaderText);
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  } const cases[] = {
      {"another first column", "name\ta\tb\r\nK1\t1\t\r\n", header},
      {"a column named twice", "key\ta\ta\r\n", header},
      {"an empty column name", "key\t\ta\r\n", header},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.write("QUELBX.TBL", c.bytes);
    const RecordingReporter messages;
    // No table at all comes back, unlike for a missing file, which gives an empty one.
    EXPECT_FALSE(ReadSideTable(path_, Schema()));
    EXPECT_EQ(messages.messages, std::vector<std::string>{c.message});
  }
  std::filesystem::remove(path_);
  const std::string open = "Could not open " + path_;
  // The link's target is a valid table, so the refusal can only come from the link itself.
  folder_.write("real", "key\ta\tb\r\n");
  std::filesystem::create_symlink(folder_.file("real"), path_);
  {
    const RecordingReporter messages;
    EXPECT_FALSE(ReadSideTable(path_, Schema())) << "a link is not followed";
    EXPECT_EQ(messages.messages, std::vector<std::string>{open});
  }
  std::filesystem::remove(path_);
  // Nothing opens the other end, so a plain blocking open for reading would hang the test here.
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  {
    const RecordingReporter messages;
    EXPECT_FALSE(ReadSideTable(path_, Schema())) << "a FIFO is refused without waiting";
    EXPECT_EQ(messages.messages, std::vector<std::string>{open});
  }
}

TEST_F(SideTableTest, AWriteGoesThroughASyncedTemporaryFileRenamedOver) {
  folder_.write("QUELBX.TBL", "key\ta\tb\r\nK1\t1\t\r\n");
  std::optional<SideTable> table = ReadSideTable(path_, Schema());
  ASSERT_TRUE(table);
  ASSERT_TRUE(table->set({"K2", "2", ""}));
  // A stale temporary file must neither stop the write nor leave its bytes in the result.
  folder_.write("QUELBX.TB$", "left by a crash");
  // Declared before the ScopedOs that refers to it, so it is destroyed after it.
  FaultyOs faulty(os());
  const ScopedOs use(faulty);
  ASSERT_TRUE(WriteSideTable(*table));
  // The order matters: syncing the file first keeps the new name from pointing at bytes not yet on
  // disk, and syncing the folder afterwards makes the rename itself last.
  const std::vector<std::string> synced = {folder_.file("QUELBX.TB$"),
                                           folder_.path().string() + "/"};
  EXPECT_EQ(faulty.synced(), synced) << "the file before the rename, its folder after";
  EXPECT_EQ(folder_.read("QUELBX.TBL"), "key\ta\tb\r\nK1\t1\t\r\nK2\t2\t\r\n");
  EXPECT_FALSE(folder_.exists("QUELBX.TB$"));
}

TEST_F(SideTableTest, AFailedStepLeavesTheOldFileAndNoTemporaryOne) {
  const std::string old = "key\ta\tb\r\nK1\t1\t\r\n";
  for (const OsCall call : {OsCall::Open, OsCall::Write, OsCall::Fsync, OsCall::Rename}) {
    SCOPED_TRACE(OsCallName(call));
    // Put back in each round, so that every step fails against the same old file.
    folder_.write("QUELBX.TBL", old);
    std::optional<SideTable> table = ReadSideTable(path_, Schema());
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->set({"K2", "2", ""}));
    const RecordingReporter messages;
    FaultyOs faulty(os());
    const ScopedOs use(faulty);
    // Set only now, so that the fault falls on the write's own calls and not on the open made by
    // the read above.
    faulty.failOn(call, 1, EIO);
    EXPECT_FALSE(WriteSideTable(*table));
    // The message is the same whichever step failed; only the error text depends on the cause.
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{"Could not write " + path_ + ": " + std::strerror(EIO)});
    EXPECT_EQ(folder_.read("QUELBX.TBL"), old);
    EXPECT_FALSE(folder_.exists("QUELBX.TB$"));
  }
}

}  // namespace
}  // namespace qb
