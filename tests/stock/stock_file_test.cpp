/*
 * Exercises StockFile and the functions that read, write and remove numbered records on a real
 * file, checking the bytes left on disk, the messages reported and the order of system calls.
 * Items pass through the shared WorkRecord: a read fills it and a write takes its contents. A
 * record takes 770 bytes and record 0 holds no item, so item n starts at byte n * 770. To provoke
 * failures a test wraps os() in FaultyOs and puts it in force with ScopedOs; where the nth call
 * matters, the register is set up first so that its own calls do not count.
 */
#include "stock/stock_file.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "stock/removal_note.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {
namespace {

using test::MakeRecord;
using test::RecordAt;
using test::RecordBytes;
using Messages = std::vector<std::string>;

class StockFileTest : public test::RegisterTest {
 protected:
  // Tests compare the whole list of messages, so a second, unexpected message fails them as surely
  // as a missing one.
  RecordingReporter messages_;
};

TEST_F(StockFileTest, OpenOrCreateMakesAnEmptyFileAndNeverTruncates) {
  EXPECT_TRUE(StockFile.openOrCreate(datPath_));
  EXPECT_EQ(datBytes().size(), 0u);
  EXPECT_EQ(StockFile.recordCount(), 0u);
  // 2310 bytes are three records of 770. They are written behind the open StockFile, so the second
  // open must find them and the count must come from the file's present size.
  test::WriteBytes(datPath_, std::string(2310, 'x'));
  EXPECT_TRUE(StockFile.openOrCreate(datPath_));
  EXPECT_EQ(datBytes().size(), 2310u);
  EXPECT_EQ(StockFile.recordCount(), 3u);
}

TEST_F(StockFileTest, OpenOrCreateFailsInAMissingFolder) {
  EXPECT_FALSE(StockFile.openOrCreate(dir_ + "/missing/QUELBX.DAT"));
  EXPECT_FALSE(StockFile.isOpen());
}

TEST_F(StockFileTest, ARegisterThatCannotBeOpenedFailsForTheOpensReason) {
  test::WriteBytes(datPath_, std::string(770, 'x'));
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  faulty.failOnPath(OsCall::Open, "QUELBX.DAT", 1, EACCES);
  // Cleared so that an errno left by an earlier call cannot satisfy the check below.
  errno = 0;
  EXPECT_FALSE(StockFile.openOrCreate(datPath_));
  EXPECT_EQ(errno, EACCES) << "not EEXIST, from the create that must not replace it";
  EXPECT_EQ(datBytes().size(), 770u);
}

// Reading opens the path again, so the read-only mode has to outlive the first open: a re-open for
// writing would let WriteRecord(2) through.
TEST_F(StockFileTest, ARegisterOpenedForReadingIsReadAndNeverWritten) {
  MakeFourItems();
  const std::string before = datBytes();
  ASSERT_TRUE(StockFile.openForReading(datPath_));
  ASSERT_TRUE(ReadRecord(2));
  EXPECT_EQ(WorkRecord.Description.get(), items_[1].Description.get());
  EXPECT_FALSE(WriteRecord(2)) << "the re-open reads only too";
  EXPECT_EQ(messages_.messages, Messages{"Error writing database file"});
  EXPECT_EQ(datBytes(), before);
  StockFile.close();
  // With the file gone, an open that could create would succeed and leave an empty register
  // behind.
  std::filesystem::remove(datPath_);
  EXPECT_FALSE(StockFile.openForReading(datPath_));
  EXPECT_FALSE(std::filesystem::exists(datPath_)) << "nothing is created";
}

TEST_F(StockFileTest, ARegisterThatIsNoRegularFileIsRefusedAtOnce) {
  // A FIFO without a writer, whose plain open or read would wait for one, and a device.
  ASSERT_EQ(::mkfifo(datPath_.c_str(), 0644), 0);
  EXPECT_FALSE(StockFile.openOrCreate(datPath_));
  std::filesystem::remove(datPath_);
  // /dev/zero yields bytes without end, so a read would succeed with zeros; the refusal has to
  // come from the kind of file and not from a failing read.
  std::filesystem::create_symlink("/dev/zero", datPath_);
  EXPECT_FALSE(StockFile.openOrCreate(datPath_));
  EXPECT_FALSE(StockFile.isOpen());
  // Replaced between two operations.
  std::filesystem::remove(datPath_);
  // The register is opened while it is still a regular file. Each record operation opens the path
  // anew, so the kind of file has to be checked at every re-open and not just at the first.
  MakeFourItems();
  std::filesystem::remove(datPath_);
  ASSERT_EQ(::mkfifo(datPath_.c_str(), 0644), 0);
  EXPECT_FALSE(ReadRecord(1));
  WorkRecord = items_[0];
  EXPECT_FALSE(WriteRecord(1));
  EXPECT_EQ(messages_.messages,
            (Messages{"Error reading database file", "Error writing database file"}));
}

TEST_F(StockFileTest, ReadRecordFillsWorkRecord) {
  MakeFourItems();
  ASSERT_TRUE(ReadRecord(3));
  // Compares whole records, so the bytes behind each text's length count too. Records are numbered
  // from 1 and items_ from 0: record 3 is items_[2].
  EXPECT_EQ(RecordBytes(WorkRecord), RecordBytes(items_[2]));
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(StockFileTest, ReadRecordFailsBeyondTheEndAndOnRecordZero) {
  // Record 0, one item and a tail of 7 bytes: 1547 bytes hold two whole records. So record 2 is
  // the incomplete tail, 3 lies past the end, and 65535 is the largest number the type takes.
  MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pen", 1)}, "partial");
  for (std::uint16_t n : {0, 2, 3, 65535}) {
    messages_.messages.clear();
    EXPECT_FALSE(ReadRecord(n)) << n;
    EXPECT_EQ(messages_.messages, Messages{"Error reading database file"}) << n;
  }
}

// The log name identifies the item, since a removal can put another item under the same number. A
// number past the end therefore counts as a change at another desk, while record 0 stays a plain
// read error.
TEST_F(StockFileTest, APickedItemIsReadOnlyWhereItStillIs) {
  MakeFourItems();
  const struct {
    std::uint16_t n;
    const char* logName;
    const char* message;  // nullptr: read
  } cases[] = {
      {2, "AAAAAAA2.LOG", nullptr},
      {2, "AAAAAAA4.LOG", "Item was changed at another desk. Nothing done."},  // moved away
      {5, "AAAAAAA5.LOG", "Item was changed at another desk. Nothing done."},  // beyond the end
      {0, "", "Error reading database file"},
  };
  for (const auto& c : cases) {
    messages_.messages.clear();
    // Empties the shared record so that no case can find its log name in what an earlier one read.
    WorkRecord = StockRecord{};
    EXPECT_EQ(ReadPickedRecord(c.n, c.logName), c.message == nullptr) << c.n << " " << c.logName;
    EXPECT_EQ(messages_.messages, c.message ? Messages{c.message} : Messages{}) << c.logName;
  }
  ASSERT_TRUE(ReadPickedRecord(2, "AAAAAAA2.LOG"));
  EXPECT_EQ(WorkRecord.Description.get(), "Paper");
  // A failing read keeps its own message.
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  faulty.failOn(OsCall::Read, 1, EIO);
  messages_.messages.clear();
  EXPECT_FALSE(ReadPickedRecord(2, "AAAAAAA2.LOG"));
  EXPECT_EQ(messages_.messages, Messages{"Error reading database file"});
}

TEST_F(StockFileTest, ReadRecordReportsAFailedReopen) {
  MakeFourItems();
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  // Fails just the first open of the register, so the second ReadRecord below gets through without
  // the fault being lifted.
  faulty.failOnPath(OsCall::Open, std::string(StockFileName), 1, EACCES);
  EXPECT_FALSE(ReadRecord(1));
  EXPECT_FALSE(StockFile.isOpen());
  EXPECT_EQ(messages_.messages, Messages{"Error reading database file"});
  // The next operation tries again.
  EXPECT_TRUE(ReadRecord(1));
  EXPECT_EQ(WorkRecord.Description.get(), "Pencil");
}

// An empty file lacks even record 0, so writing item 1 first lays down 770 zero bytes and then the
// item at bytes 770 to 1539, with one sync for both. The quantity 300 needs both of its bytes.
TEST_F(StockFileTest, WriteRecordAppendsAtTheCountAndSyncs) {
  ASSERT_TRUE(StockFile.openOrCreate(datPath_));  // empty file
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  WorkRecord = MakeRecord("AAAAAAA1.LOG", "Pen", 300);
  WriteRecord(1);
  const std::string bytes = datBytes();
  ASSERT_EQ(bytes.size(), 1540u);
  EXPECT_EQ(bytes.substr(0, 770), std::string(770, '\0'));
  EXPECT_EQ(bytes.substr(770), RecordBytes(WorkRecord));
  EXPECT_EQ(faulty.count(OsCall::Fsync), 1);
  EXPECT_EQ(messages_.messages, Messages{});
}

// 1000 bytes divided by 770 give one whole record, so the count is 1 and the item goes to byte
// 770. It covers the 230 stray bytes and runs on to 1540; appending at the file's end instead
// would misalign it.
TEST_F(StockFileTest, WriteRecordOverwritesAPartialTail) {
  MakeRegister({}, std::string(230, 'z'));  // 1000 bytes
  WorkRecord = MakeRecord("AAAAAAA1.LOG", "Pen", 1);
  WriteRecord(*StockFile.recordCount());
  EXPECT_EQ(datBytes().size(), 1540u);
}

TEST_F(StockFileTest, WriteRecordReportsFailures) {
  MakeFourItems();
  const OsCall kinds[] = {OsCall::Open, OsCall::Lseek, OsCall::Write, OsCall::Fsync};
  for (OsCall kind : kinds) {
    // A new FaultyOs for each kind starts its count of calls afresh.
    FaultyOs faulty(os());
    ScopedOs use(faulty);
    // Opens of the register, not of the lock file beside it.
    faulty.failOnPath(kind, kind == OsCall::Open ? std::string(StockFileName) : "", 1, ENOSPC);
    messages_.messages.clear();
    WriteRecord(2);
    EXPECT_EQ(messages_.messages, Messages{"Error writing database file"}) << OsCallName(kind);
  }
  messages_.messages.clear();
  // Record 0 is no item, so writing to it is refused before the file changes; the size stays at
  // record 0 and four items.
  WriteRecord(0);
  EXPECT_EQ(messages_.messages, Messages{"Error writing database file"});
  EXPECT_EQ(datBytes().size(), 5u * 770);
}

// The gap is filled by the last record, so a removal does not keep the order: item 4 takes number
// 2 and the file shrinks by one record. The moved item keeps its own log, as the log is found by
// name and not by number.
TEST_F(StockFileTest, RemoveMiddleMovesTheLastRecordAndErasesTheLog) {
  MakeFourItems();
  RemoveRecord(2);
  const std::string bytes = datBytes();
  ASSERT_EQ(bytes.size(), 4u * 770);
  EXPECT_EQ(RecordBytes(RecordAt(bytes, 1)), RecordBytes(items_[0]));
  EXPECT_EQ(RecordBytes(RecordAt(bytes, 2)), RecordBytes(items_[3]));
  EXPECT_EQ(RecordBytes(RecordAt(bytes, 3)), RecordBytes(items_[2]));
  EXPECT_FALSE(exists("AAAAAAA2.LOG"));
  EXPECT_TRUE(exists("AAAAAAA4.LOG"));
  EXPECT_EQ(messages_.messages, Messages{});
}

// Removing from the end down means the removed record is the last one each time. Record 0 remains
// at the end, 770 zero bytes.
TEST_F(StockFileTest, RemoveLastAndOnlyItemsMoveNothing) {
  MakeFourItems();
  RemoveRecord(4);
  EXPECT_EQ(datBytes().size(), 4u * 770);
  EXPECT_FALSE(exists("AAAAAAA4.LOG"));
  RemoveRecord(3);
  RemoveRecord(2);
  RemoveRecord(1);
  EXPECT_EQ(datBytes(), std::string(770, '\0'));
  EXPECT_FALSE(exists("AAAAAAA1.LOG"));
  EXPECT_EQ(messages_.messages, Messages{});
}

// The record goes first and the log afterwards, so a log that cannot be erased leaves a message
// but does not bring the item back.
TEST_F(StockFileTest, RemoveWithMissingLogRemovesTheRecord) {
  MakeFourItems();
  std::filesystem::remove(path("AAAAAAA1.LOG"));
  RemoveRecord(1);
  EXPECT_EQ(datBytes().size(), 4u * 770);
  EXPECT_EQ(messages_.messages, Messages{"Error deleting log file"});
}

TEST_F(StockFileTest, RemoveBeyondTheEndRemovesNothing) {
  MakeFourItems();
  // Four items and record 0 make a count of 5, so 4 is the highest valid number and the removal
  // ends at its first read.
  RemoveRecord(5);
  EXPECT_EQ(datBytes().size(), 5u * 770);
  EXPECT_EQ(messages_.messages, Messages{"Error reading database file"});
}

// The last record's copy must be on disk before the file is cut, or a crash between the two could
// lose that item altogether. The note is written and synced before the register changes, and it is
// unlinked last, once the erasure of the log has been synced in the folder.
TEST_F(StockFileTest, RemoveTruncatesOnlyAfterTheMovedRecordIsSyncedAndSyncsTheErasedLog) {
  MakeFourItems();
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  std::vector<OsCall> points;
  faulty.setWritePointHook([&](OsCall c) { points.push_back(c); });
  RemoveRecord(1);
  EXPECT_EQ(points,
            (std::vector<OsCall>{OsCall::Write, OsCall::Fsync, OsCall::Fsync, OsCall::Write,
                                 OsCall::Fsync, OsCall::Ftruncate, OsCall::Fsync, OsCall::Unlink,
                                 OsCall::Fsync, OsCall::Unlink, OsCall::Fsync}));
  const std::string note = path(RemovalNoteName);
  EXPECT_EQ(faulty.synced(), (std::vector<std::string>{note, ProgramDir, datPath_, datPath_,
                                                       ProgramDir, ProgramDir}))
      << "the note with its folder, the register twice, the folder that held the log, then the "
         "folder that held the note";
  EXPECT_FALSE(exists(RemovalNoteName));
}

TEST_F(StockFileTest, AFailedFolderSyncAfterTheErasureIsReported) {
  MakeFourItems();
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  faulty.failOn(OsCall::Fsync, 5, EIO);  // the note's two, the register's two, then the folder's
  // By the fifth sync the register is already cut and the log unlinked, so the failure can be
  // reported but the removal is not undone.
  RemoveRecord(1);
  EXPECT_EQ(messages_.messages, Messages{"Error deleting log file"});
  EXPECT_EQ(datBytes().size(), 4u * 770) << "the record stays removed";
}

// On POSIX systems a new file's name lives in its folder, so without a sync of the folder a crash
// could lose the register just created.
TEST_F(StockFileTest, ACreatedRegisterIsSyncedIntoItsFolder) {
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  ASSERT_TRUE(StockFile.openOrCreate(datPath_));
  EXPECT_EQ(faulty.synced(), std::vector<std::string>{ProgramDir});
  // Forgets the calls of the creating open, so that the next check sees those of the second open
  // alone.
  faulty.clearCalls();
  ASSERT_TRUE(StockFile.openOrCreate(datPath_));
  EXPECT_EQ(faulty.synced(), std::vector<std::string>{}) << "an existing register is only opened";
}

TEST_F(StockFileTest, WriteRecordBeyondTheCountWritesNothing) {
  // Record 0 and two items give a count of 3. Writing to 4 or above would leave a hole in the file
  // that reads as items of zeros.
  MakeFourItems();
  // Another program cut the register to record 0 and two items while a dialog was open.
  const std::string cut = datBytes().substr(0, 3 * 770);
  test::WriteBytes(datPath_, cut);
  for (std::uint16_t n : {4, 5, 65535}) {
    messages_.messages.clear();
    WorkRecord = MakeRecord("AAAAAAA9.LOG", "Late", 9);
    EXPECT_FALSE(WriteRecord(n)) << n;
    EXPECT_EQ(messages_.messages, Messages{"Error writing database file"}) << n;
    EXPECT_EQ(datBytes(), cut) << n;
  }
  // The count itself appends.
  EXPECT_TRUE(WriteRecord(3));
  // WorkRecord still holds the item from the loop's last pass.
  EXPECT_EQ(datBytes(), cut + RecordBytes(WorkRecord));
}

// A removal that fails before the cut is complete must look as if it had not begun: same bytes,
// log still there, no note left.
TEST_F(StockFileTest, RemoveStopsAtAFailedStepAndKeepsEveryItem) {
  MakeFourItems();
  const std::string before = datBytes();
  // Open 1 is ReadRecord's re-open, open 2 the removal's own; write 1 and syncs 1 and 2 are the
  // note's (the file and its folder), write 2 and sync 3 the move's.
  const struct {
    OsCall call;
    int nth;
  } cases[] = {{OsCall::Open, 2},  {OsCall::FileSize, 1}, {OsCall::Read, 2},
               {OsCall::Write, 1}, {OsCall::Fsync, 1},    {OsCall::Fsync, 2},
               {OsCall::Write, 2}, {OsCall::Fsync, 3},    {OsCall::Ftruncate, 1}};
  for (const auto& c : cases) {
    test::WriteBytes(datPath_, before);
    FaultyOs faulty(os());
    ScopedOs use(faulty);
    faulty.failOnPath(c.call, c.call == OsCall::Open ? std::string(StockFileName) : "", c.nth, EIO);
    messages_.messages.clear();
    RemoveRecord(1);
    const std::string what = std::string(OsCallName(c.call)) + " " + std::to_string(c.nth);
    EXPECT_EQ(messages_.messages, Messages{"Error deleting record"}) << what;
    // In the cases of sync 3 and of Ftruncate the last item's record has already been written over
    // record 1, so equal bytes mean that the old record 1 was put back.
    EXPECT_EQ(datBytes(), before) << what;
    EXPECT_TRUE(exists("AAAAAAA1.LOG")) << what;
    EXPECT_FALSE(exists(RemovalNoteName)) << what << ": the register is as it was";
  }
}

// A log name comes from the register's bytes, so it is not taken as a path to erase unless it has
// a log's form. The names here climb out of the folder, are absolute, have lower-case letters, are
// one character too long or are empty; the record itself is still removed, leaving record 0 and
// one item.
TEST_F(StockFileTest, RemoveNeverErasesOutsideTheLogs) {
  const std::string victim = dir_ + "/victim";
  test::WriteBytes(victim, "keep");
  for (const char* name :
       {"../victim", "/etc/passwd", "abcdefgh.LOG", "AAAAAAA1.log", "AAAAAAAA1.LOG", ""}) {
    MakeRegister({MakeRecord(name, "Pen", 1), MakeRecord("AAAAAAA2.LOG", "Paper", 2)});
    messages_.messages.clear();
    RemoveRecord(1);
    EXPECT_EQ(messages_.messages, Messages{"Error deleting log file"}) << name;
    EXPECT_EQ(datBytes().size(), 2u * 770) << name;
  }
  EXPECT_EQ(test::ReadBytes(victim), "keep");
}

}  // namespace
}  // namespace qb
