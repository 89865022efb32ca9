// The journal file: lines appended one at a time in one write and one sync each, a first line
// naming the columns, a line cut short by a crash skipped by the reader and never joined to the
// next, no file but a regular one written to, and a line taken back leaving the file as it was.

#include "journal/journal_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/faulty_os.h"
#include "support/temp_folder.h"
#include "sys/os.h"

namespace qb {
namespace {

std::string Line(const std::string& operation, int before, int after) {
  return FormatJournalLine({"2026-12-25T13:05:09+01:00",
                            "anna",
                            "desk3",
                            operation,
                            "AAAAAAA1.LOG",
                            "Pencil",
                            before,
                            after,
                            "r",
                            {}});
}

class JournalFileTest : public ::testing::Test {
 protected:
  std::string path() const { return folder_.file("QUELBX.JNL"); }
  bool append(const std::string& line) {
    JournalAppend a(path(), line);
    return a.ready() && a.append();
  }
  // The entries read back, as lines, and the status.
  std::vector<std::string> read(JournalReadStatus* status = nullptr,
                                std::uint64_t limit = UINT64_MAX) const {
    std::vector<std::string> lines;
    const JournalReadStatus s = ReadJournal(
        path(), [&](const JournalEntry& e) { lines.push_back(FormatJournalLine(e)); }, limit);
    if (status) *status = s;
    return lines;
  }
  test::TempFolder folder_{"qb_journal"};
};

TEST_F(JournalFileTest, LinesGoAfterAFirstLineNamingTheColumnsWithCrLfEnds) {
  ASSERT_TRUE(append(Line("In", 1, 2)));
  ASSERT_TRUE(append(Line("Out", 2, 0)));
  EXPECT_EQ(folder_.read("QUELBX.JNL"),
            "Time\tLogin\tHost\tOperation\tItem\tDescription\tBefore\tAfter\tRemark\r\n" +
                Line("In", 1, 2) + "\r\n" + Line("Out", 2, 0) + "\r\n");
  EXPECT_EQ(read(), (std::vector<std::string>{Line("In", 1, 2), Line("Out", 2, 0)}));
}

TEST_F(JournalFileTest, AMissingJournalHasNoEntries) {
  JournalReadStatus status;
  EXPECT_TRUE(read(&status).empty());
  EXPECT_TRUE(status.readable);
  EXPECT_TRUE(status.damaged.empty());
}

TEST_F(JournalFileTest, ALineCutShortByACrashIsSkippedAndTheNextStartsOnItsOwnLine) {
  ASSERT_TRUE(append(Line("In", 1, 2)));
  const std::string torn = Line("Out", 2, 0).substr(0, 30);
  folder_.write("QUELBX.JNL", folder_.read("QUELBX.JNL") + torn);
  JournalReadStatus status;
  EXPECT_EQ(read(&status), (std::vector<std::string>{Line("In", 1, 2)}));
  EXPECT_EQ(status.cutShort, 3u) << "the torn line is named";
  EXPECT_TRUE(status.damaged.empty());

  ASSERT_TRUE(append(Line("In", 2, 5)));
  EXPECT_EQ(read(&status), (std::vector<std::string>{Line("In", 1, 2), Line("In", 2, 5)}));
  // The torn line stays, on a line of its own, for the check to report.
  EXPECT_EQ(status.damaged, (std::vector<std::size_t>{3}));
  EXPECT_EQ(status.cutShort, 0u);
  EXPECT_NE(folder_.read("QUELBX.JNL").find(torn + "\r\n" + Line("In", 2, 5) + "\r\n"),
            std::string::npos);
}

TEST_F(JournalFileTest, AReadUpToASizeSeesTheJournalAsItWasThen) {
  ASSERT_TRUE(append(Line("In", 1, 2)));
  const std::uint64_t size = folder_.read("QUELBX.JNL").size();
  ASSERT_TRUE(append(Line("In", 2, 5)));
  JournalReadStatus status;
  EXPECT_EQ(read(&status, size), (std::vector<std::string>{Line("In", 1, 2)}));
  EXPECT_EQ(status.cutShort, 0u) << "a line appended after that size is not looked at";
  // A limit inside a line: that line is cut short there.
  EXPECT_EQ(read(&status, size + 10), (std::vector<std::string>{Line("In", 1, 2)}));
  EXPECT_EQ(status.cutShort, 3u);
}

TEST_F(JournalFileTest, DamagedLinesAreNamedAndTheOthersRead) {
  folder_.write("QUELBX.JNL", "Time\tLogin\r\n" + Line("In", 1, 2) + "\r\nrubbish\r\n" +
                                  Line("In", 2, 3) + "\r\n");
  JournalReadStatus status;
  EXPECT_EQ(read(&status), (std::vector<std::string>{Line("In", 1, 2), Line("In", 2, 3)}));
  EXPECT_EQ(status.damaged, (std::vector<std::size_t>{3}));
}

TEST_F(JournalFileTest, OnlyARegularFileIsWrittenTo) {
  folder_.write("target", "");
  ASSERT_EQ(::symlink(folder_.file("target").c_str(), path().c_str()), 0);
  EXPECT_FALSE(JournalAppend(path(), Line("In", 1, 2)).ready());
  EXPECT_EQ(folder_.read("target"), "");
  ASSERT_EQ(::unlink(path().c_str()), 0);
  ASSERT_EQ(::mkfifo(path().c_str(), 0644), 0);
  // A FIFO with no reader: refused without waiting.
  EXPECT_FALSE(JournalAppend(path(), Line("In", 1, 2)).ready());
  JournalReadStatus status;
  read(&status);
  EXPECT_FALSE(status.readable);
}

TEST_F(JournalFileTest, EachLineCostsOneWriteAndOneSync) {
  ASSERT_TRUE(append(Line("In", 1, 2)));
  FaultyOs faulty(os());
  const ScopedOs scoped(faulty);
  ASSERT_TRUE(append(Line("In", 2, 3)));
  EXPECT_EQ(faulty.count(OsCall::Write), 1);
  EXPECT_EQ(faulty.count(OsCall::Fsync), 1);
}

TEST_F(JournalFileTest, ALineTakenBackOrNotWrittenLeavesTheJournalAsItWas) {
  {
    JournalAppend a(path(), Line("In", 1, 2));
    ASSERT_TRUE(a.ready() && a.append());
    EXPECT_TRUE(a.takeBack());
  }
  EXPECT_FALSE(folder_.exists("QUELBX.JNL"));  // it made the journal, so it erased it
  ASSERT_TRUE(append(Line("In", 1, 2)));
  const std::string before = folder_.read("QUELBX.JNL");
  {
    JournalAppend a(path(), Line("In", 2, 3));
    ASSERT_TRUE(a.ready() && a.append());
    EXPECT_TRUE(a.takeBack());
  }
  EXPECT_EQ(folder_.read("QUELBX.JNL"), before);
  for (const OsCall call : {OsCall::Write, OsCall::Fsync}) {
    FaultyOs faulty(os());
    const ScopedOs scoped(faulty);
    faulty.failOn(call, 1, EIO);
    EXPECT_FALSE(append(Line("In", 2, 3))) << OsCallName(call);
    EXPECT_EQ(folder_.read("QUELBX.JNL"), before) << OsCallName(call);
  }
}

}  // namespace
}  // namespace qb
