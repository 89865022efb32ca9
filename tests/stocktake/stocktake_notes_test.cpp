// A walk's notes in QUELBX.STK: the first count of a new stocktake writes the file anew, each
// later count appends its line to the same file, lines other desks appended meanwhile are read
// with it, a file replaced or erased meanwhile is read again, a line cut short by a crash is
// reported and left as it is with the next line on a line of its own, and a failed append leaves
// the file as it was.

#include "stocktake/stocktake_notes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"

namespace qb {
namespace {

using Counted = std::unordered_set<std::string>;

constexpr const char* Header = "log name\tbegan\tcounted\r\n";
constexpr const char* Began = "2026-12-25T08:00:00+00:00";

// The line of `log` counted at minute `minute` of the stocktake that began at Began.
std::string Line(const std::string& log, int minute) {
  return log + "\t" + Began + "\t2026-12-25T08:" + (minute < 10 ? "0" : "") +
         std::to_string(minute) + ":00+00:00\r\n";
}
std::string When(int minute) {
  return std::string("2026-12-25T08:") + (minute < 10 ? "0" : "") + std::to_string(minute) +
         ":00+00:00";
}

class StocktakeNotesTest : public test::RegisterTest {
 protected:
  std::string stk() const { return test::ReadBytes(path("QUELBX.STK")); }
  ino_t inode() const {
    struct stat st {};
    return ::stat(path("QUELBX.STK").c_str(), &st) == 0 ? st.st_ino : 0;
  }
  RecordingReporter messages_;
};

TEST_F(StocktakeNotesTest, TheFirstCountWritesTheFileAnewAndEachLaterOneAppendsItsLine) {
  // An earlier stocktake's line, and one that cannot be read, are on record.
  test::WriteBytes(path("QUELBX.STK"),
                   std::string(Header) +
                       "AAAAAAA9.LOG\t2026-12-20T09:00:00+01:00\t2026-12-20T09:10:00+01:00\r\n"
                       "scribbled\r\n");
  StocktakeNotes notes(Began);
  ASSERT_TRUE(notes.note("AAAAAAA1.LOG", When(1)));
  EXPECT_EQ(stk(), std::string(Header) + "scribbled\r\n" + Line("AAAAAAA1.LOG", 1));
  const ino_t written = inode();

  // Another desk on the same stocktake notes its count between two of ours.
  ASSERT_TRUE(StocktakeNotes(Began).note("AAAAAAA2.LOG", When(2)));
  ASSERT_TRUE(notes.note("AAAAAAA3.LOG", When(3)));
  EXPECT_EQ(notes.held().began, Began);
  EXPECT_EQ(notes.held().counted, (Counted{"AAAAAAA1.LOG", "AAAAAAA2.LOG", "AAAAAAA3.LOG"}));
  notes.takeNewlyCounted();
  // An item noted already gets no second line, which would repeat its log name.
  ASSERT_TRUE(notes.note("AAAAAAA2.LOG", When(4)));
  EXPECT_EQ(notes.takeNewlyCounted(), std::vector<std::string>{});
  // What is new since: the other desk's line, read from where the last read ended, and ours.
  ASSERT_TRUE(StocktakeNotes(Began).note("AAAAAAA4.LOG", When(5)));
  ASSERT_TRUE(notes.note("AAAAAAA5.LOG", When(6)));
  EXPECT_EQ(notes.takeNewlyCounted(), (std::vector<std::string>{"AAAAAAA4.LOG", "AAAAAAA5.LOG"}));
  EXPECT_EQ(stk(), std::string(Header) + "scribbled\r\n" + Line("AAAAAAA1.LOG", 1) +
                       Line("AAAAAAA2.LOG", 2) + Line("AAAAAAA3.LOG", 3) + Line("AAAAAAA4.LOG", 5) +
                       Line("AAAAAAA5.LOG", 6));
  // The same file throughout: appended to, never renamed over.
  EXPECT_EQ(inode(), written);
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(StocktakeNotesTest, AppendedLinesKeepTheFilesColumnsAndAFirstLineLackingOneIsWrittenAnew) {
  test::WriteBytes(path("QUELBX.STK"),
                   "log name\tdesk\tcounted\tbegan\r\n"
                   "AAAAAAA1.LOG\tdesk3\t" +
                       When(1) + "\t" + Began + "\r\n");
  StocktakeNotes notes(Began);
  ASSERT_TRUE(notes.note("AAAAAAA2.LOG", When(2)));
  EXPECT_EQ(stk(),
            "log name\tdesk\tcounted\tbegan\r\n"
            "AAAAAAA1.LOG\tdesk3\t" +
                When(1) + "\t" + Began + "\r\n" + "AAAAAAA2.LOG\t\t" + When(2) + "\t" + Began +
                "\r\n");

  // A first line without "counted": the file is written anew with the column added.
  test::WriteBytes(path("QUELBX.STK"),
                   "log name\tbegan\r\n"
                   "AAAAAAA1.LOG\t" +
                       std::string(Began) + "\r\n");
  StocktakeNotes other(Began);
  ASSERT_TRUE(other.note("AAAAAAA2.LOG", When(2)));
  EXPECT_EQ(other.held().counted, Counted{"AAAAAAA2.LOG"});
  EXPECT_EQ(stk(),
            "log name\tbegan\tcounted\r\n"
            "AAAAAAA1.LOG\t" +
                std::string(Began) + "\t\r\n" + Line("AAAAAAA2.LOG", 2));
  EXPECT_EQ(messages_.messages, std::vector<std::string>{});
}

TEST_F(StocktakeNotesTest, ALineCutShortIsReportedAndLeftAndTheNextLineStartsOnItsOwn) {
  const std::string torn = "AAAAAAA2.LOG\t2026-12-25T08:00:00+00:00\t2026-12-2";
  test::WriteBytes(path("QUELBX.STK"), std::string(Header) + Line("AAAAAAA1.LOG", 1) + torn);
  const std::optional<StocktakeProgress> read = ReadStocktakeProgress(true);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->began, Began);
  EXPECT_EQ(read->counted, Counted{"AAAAAAA1.LOG"});
  const std::string shown = path("QUELBX.STK");
  EXPECT_EQ(
      messages_.messages,
      std::vector<std::string>{shown + ", line 3: the line cannot be read and is left as it is."});
  messages_.messages.clear();

  StocktakeNotes notes(Began);
  ASSERT_TRUE(notes.note("AAAAAAA2.LOG", When(2)));
  ASSERT_TRUE(notes.note("AAAAAAA3.LOG", When(3)));
  EXPECT_EQ(stk(), std::string(Header) + Line("AAAAAAA1.LOG", 1) + torn + "\r\n" +
                       Line("AAAAAAA2.LOG", 2) + Line("AAAAAAA3.LOG", 3));
  const std::optional<StocktakeProgress> after = ReadStocktakeProgress(true);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->counted, (Counted{"AAAAAAA1.LOG", "AAAAAAA2.LOG", "AAAAAAA3.LOG"}));
  EXPECT_EQ(
      messages_.messages,
      std::vector<std::string>{shown + ", line 3: the line cannot be read and is left as it is."});
}

TEST_F(StocktakeNotesTest, AFileReplacedOrErasedMeanwhileIsReadAgainWhole) {
  StocktakeNotes notes(Began);
  ASSERT_TRUE(notes.note("AAAAAAA1.LOG", When(1)));
  // Another desk began a later stocktake: this one is over, and nothing of it is written.
  const std::string later = "2026-12-25T09:00:00+00:00";
  ASSERT_TRUE(StocktakeNotes(later).note("AAAAAAA2.LOG", "2026-12-25T09:01:00+00:00"));
  const std::string laterFile = stk();
  ASSERT_TRUE(notes.note("AAAAAAA3.LOG", When(3)));
  EXPECT_EQ(notes.held().began, later);
  EXPECT_EQ(notes.held().counted, Counted{"AAAAAAA2.LOG"});
  EXPECT_EQ(stk(), laterFile);

  // Erased (finished at another desk) between two counts: the next count is on record again,
  // alone.
  ASSERT_TRUE(EndStocktakeLocked());
  StocktakeNotes again(Began);
  ASSERT_TRUE(again.note("AAAAAAA4.LOG", When(4)));
  ASSERT_TRUE(EndStocktakeLocked());
  ASSERT_TRUE(again.note("AAAAAAA5.LOG", When(5)));
  EXPECT_EQ(stk(), std::string(Header) + Line("AAAAAAA5.LOG", 5));
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(StocktakeNotesTest, AnAppendThatFailsIsReportedAndLeavesTheFileAsItWas) {
  StocktakeNotes notes(Began);
  ASSERT_TRUE(notes.note("AAAAAAA1.LOG", When(1)));
  const std::string before = stk();
  for (const OsCall call : {OsCall::Write, OsCall::Fsync}) {
    FaultyOs faulty(os());
    ScopedOs use(faulty);
    faulty.failOn(call, 1, ENOSPC);
    EXPECT_FALSE(notes.note("AAAAAAA2.LOG", When(2))) << OsCallName(call);
    EXPECT_EQ(stk(), before) << OsCallName(call);
  }
  ASSERT_EQ(messages_.messages.size(), 2u);
  EXPECT_EQ(messages_.messages[0],
            "Could not write " + path("QUELBX.STK") + ": " + std::strerror(ENOSPC));
  // Once the disk takes it again, the line goes in.
  ASSERT_TRUE(notes.note("AAAAAAA2.LOG", When(2)));
  EXPECT_EQ(stk(), before + Line("AAAAAAA2.LOG", 2));
}

}  // namespace
}  // namespace qb
