// The register under a failing disk: full, read-only, replaced by a directory, cut short, and
// shared with a second program. Each failure gives the operation's own message, and no record
// stored before is lost or changed.

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "stock/register_lock.h"
#include "stock/register_start.h"
#include "stock/stock_file.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using test::MakeRecord;
using test::RecordBytes;
using Messages = std::vector<std::string>;

// Equal bytes, or where they first differ (register dumps are too long to print whole).
::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return ::testing::AssertionFailure() << got.size() << " bytes where " << want.size()
                                       << " were expected; first difference at byte " << at
                                       << " (record " << at / RecordSize << ")";
}

class DiskFaultsTest : public test::RegisterTest {
 protected:
  std::string fourItemBytes() const { return test::RegisterBytes(items_); }
  RecordingReporter messages_;
};

// --- a second program on the same folder ---

TEST_F(DiskFaultsTest, TheRegisterItselfIsNeverLockedOnlyItsLockFile) {
  MakeFourItems();
  // On network shares a lock on the register would make reads and writes through the
  // program's other descriptors fail: every lock is on QUELBX.LCK.
  const int reg = ::open(datPath_.c_str(), O_RDONLY);
  const int lock = ::open(path(LockFileName).c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(reg, 0);
  ASSERT_GE(lock, 0);
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  int points = 0;
  faulty.setWritePointHook([&](OsCall) {
    ++points;
    EXPECT_EQ(::flock(reg, LOCK_EX | LOCK_NB), 0) << "the register is free";
    ::flock(reg, LOCK_UN);
    EXPECT_NE(::flock(lock, LOCK_SH | LOCK_NB), 0) << "the lock file is held";
  });
  WorkRecord = items_[1];
  EXPECT_TRUE(WriteRecord(2));
  EXPECT_GT(points, 0);
  EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0) << "and given up after the write";
  ::close(reg);
  ::close(lock);
}

TEST_F(DiskFaultsTest, ASecondProcessStartsAndWorksBesideTheFirst) {
  MakeFourItems();
  ASSERT_EQ(StartRegister(), RegisterStart::Ready);
  const pid_t pid = fork();
  if (pid == 0) {
    RecordingReporter quiet;
    StockFile.close();
    if (StartRegister() != RegisterStart::Ready) _exit(1);
    WorkRecord = items_[0];
    WorkRecord.Quantity = 100;
    _exit(WriteRecord(1) && quiet.messages.empty() ? 0 : 2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(ReadRecord(1));
  EXPECT_EQ(WorkRecord.Quantity, 100) << "the first sees the second's change at once";
  EXPECT_EQ(messages_.messages, Messages{});
}

// --- the start-up repair of a removal cut short ---

TEST_F(DiskFaultsTest, StartUpDropsTheCopyLeftByAnInterruptedRemoval) {
  MakeFourItems();
  // Removing item 2 was killed after item 4 was written over it, before the truncation.
  std::string bytes = fourItemBytes();
  bytes.replace(2 * RecordSize, RecordSize, RecordBytes(items_[3]));
  MakeRawRegister(bytes);
  EXPECT_TRUE(RepairInterruptedRemove());
  EXPECT_TRUE(SameBytes(datBytes(), bytes.substr(0, 4 * RecordSize)));
}

TEST_F(DiskFaultsTest, StartUpDropsATornCopyOfExactlyOneItem) {
  MakeFourItems();
  // A power cut while removing item 2 by a copy that keeps no note: item 4 was written over it,
  // and the zeroed tail of the shortened file reached the disk before its new size.
  auto torn = [](const StockRecord& r, std::size_t zeroed) {
    std::string bytes = RecordBytes(r);
    std::fill_n(bytes.begin(), zeroed, '\0');
    return bytes;
  };
  const std::string moved = test::RegisterBytes({items_[0], items_[3], items_[2]});
  for (const std::size_t zeroed : {std::size_t{13}, std::size_t{254}, std::size_t{300}}) {
    MakeRawRegister(moved + torn(items_[3], zeroed));
    EXPECT_TRUE(RepairInterruptedRemove()) << zeroed;
    EXPECT_TRUE(SameBytes(datBytes(), moved)) << zeroed;
  }
  // Kept: a copy torn from two items alike but for their log names, a record of zeros alone, a
  // torn copy of a record that names no log, and one whose kept bytes differ.
  StockRecord twin = items_[3];
  twin.LogName.set("AAAAAAA5.LOG");
  StockRecord noLog = items_[3];
  noLog.LogName.set("not a log");
  StockRecord other = items_[3];
  other.Quantity = 9;
  const std::vector<std::string> kept = {
      test::RegisterBytes({items_[3], twin}) + torn(items_[3], 13),
      moved + std::string(RecordSize, '\0'),
      test::RegisterBytes({noLog, items_[0]}) + torn(noLog, 13),
      moved + torn(other, 13),
  };
  for (const std::string& bytes : kept) {
    MakeRawRegister(bytes);
    EXPECT_FALSE(RepairInterruptedRemove());
    EXPECT_TRUE(SameBytes(datBytes(), bytes));
  }
}

TEST_F(DiskFaultsTest, StartUpKeepsRegistersWithoutSuchACopy) {
  const StockRecord filler = MakeRecord("not a log", "Filler", 0);
  const StockRecord pen = MakeRecord("AAAAAAA1.LOG", "Pen", 1);
  const std::vector<std::vector<StockRecord>> cases = {
      {filler, filler},                                  // equal, but without a log name
      {pen, pen, MakeRecord("AAAAAAA2.LOG", "Ink", 2)},  // the copy is not the last record
      {pen},                                             // one item
  };
  for (const auto& records : cases) {
    MakeRegister(records, "tail");
    const std::string before = datBytes();
    StockFile.close();
    ASSERT_TRUE(StockFile.openOrCreate(datPath_));
    EXPECT_FALSE(RepairInterruptedRemove());
    EXPECT_TRUE(SameBytes(datBytes(), before)) << records.size() << " records";
  }
}

// --- failing steps, through the fault-injecting seam ---

TEST_F(DiskFaultsTest, EveryFailedStepGivesItsMessageAndKeepsTheRecords) {
  struct Case {
    const char* what;
    OsCall call;
    int nth;
    int error;
    int operation;  // 0 write item 2, 1 append item 5, 2 read item 3, 3 remove item 1
    const char* message;
  } cases[] = {
      {"write on a read-only disk", OsCall::Open, 1, EROFS, 0, "Error writing database file"},
      {"write on a full disk", OsCall::Write, 1, ENOSPC, 0, "Error writing database file"},
      {"append on a full disk", OsCall::Write, 1, ENOSPC, 1, "Error writing database file"},
      {"append whose sync fails", OsCall::Fsync, 1, EIO, 1, "Error writing database file"},
      {"read on a read-only disk", OsCall::Open, 1, EROFS, 2, "Error reading database file"},
      {"read failing", OsCall::Read, 1, EIO, 2, "Error reading database file"},
      {"remove on a read-only disk", OsCall::Open, 2, EROFS, 3, "Error deleting record"},
      {"remove's note failing", OsCall::Write, 1, EIO, 3, "Error deleting record"},
      {"remove's note unsynced", OsCall::Fsync, 1, EIO, 3, "Error deleting record"},
      {"remove's move on a full disk", OsCall::Write, 2, ENOSPC, 3, "Error deleting record"},
      {"remove's move unsynced", OsCall::Fsync, 3, EIO, 3, "Error deleting record"},
      {"remove's truncation", OsCall::Ftruncate, 1, EIO, 3, "Error deleting record"},
  };
  for (const Case& c : cases) {
    MakeFourItems();
    FaultyOs faulty(os());
    ScopedOs use(faulty);
    // Opens of the register, not of the lock file beside it.
    faulty.failOnPath(c.call, c.call == OsCall::Open ? std::string(StockFileName) : "", c.nth,
                      c.error);
    messages_.messages.clear();
    WorkRecord = MakeRecord("AAAAAAA5.LOG", "Stapler", 5);
    switch (c.operation) {
      case 0:
        EXPECT_FALSE(WriteRecord(2)) << c.what;
        break;
      case 1:
        EXPECT_FALSE(WriteRecord(5)) << c.what;
        break;
      case 2:
        EXPECT_FALSE(ReadRecord(3)) << c.what;
        break;
      case 3:
        RemoveRecord(1);
        break;
    }
    EXPECT_EQ(messages_.messages, Messages{c.message}) << c.what;
    // A failed append leaves no piece of the new record; a failed removal puts item 1 back.
    EXPECT_TRUE(SameBytes(datBytes(), fourItemBytes())) << c.what;
    EXPECT_TRUE(exists("AAAAAAA1.LOG")) << c.what;
    // The program goes on: the next operation works.
    faulty.clearFaults();
    ASSERT_TRUE(ReadRecord(4)) << c.what;
    EXPECT_EQ(RecordBytes(WorkRecord), RecordBytes(items_[3])) << c.what;
  }
}

// --- the register changed under the program between two commands ---

TEST_F(DiskFaultsTest, ARegisterReplacedByADirectoryFailsEachOperationUntilItIsBack) {
  MakeFourItems();
  const std::string saved = datBytes();
  fs::remove(datPath_);
  fs::create_directory(datPath_);
  EXPECT_FALSE(ReadRecord(1));
  WorkRecord = items_[0];
  EXPECT_FALSE(WriteRecord(1));
  RemoveRecord(1);
  EXPECT_EQ(messages_.messages,
            (Messages{"Error reading database file", "Error writing database file",
                      "Error reading database file"}));
  EXPECT_TRUE(fs::is_directory(datPath_));
  EXPECT_TRUE(exists("AAAAAAA1.LOG"));
  fs::remove(datPath_);
  test::WriteBytes(datPath_, saved);
  ASSERT_TRUE(ReadRecord(1));
  EXPECT_EQ(WorkRecord.Description.get(), "Pencil");
}

TEST_F(DiskFaultsTest, ARegisterCutMidRecordKeepsTheWholeRecordsBeforeTheCut) {
  MakeFourItems();
  const std::string whole = fourItemBytes();
  test::WriteBytes(datPath_, whole.substr(0, 4 * RecordSize + 300));  // item 4 cut short
  EXPECT_EQ(StockFile.recordCount(), 4u);
  EXPECT_FALSE(ReadRecord(4));
  EXPECT_EQ(messages_.messages, Messages{"Error reading database file"});
  for (std::uint16_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(ReadRecord(n)) << n;
    EXPECT_EQ(RecordBytes(WorkRecord), RecordBytes(items_[n - 1])) << n;
  }
  // The next item goes over the piece: whole records again.
  WorkRecord = MakeRecord("AAAAAAA5.LOG", "Stapler", 5);
  EXPECT_TRUE(WriteRecord(4));
  EXPECT_TRUE(SameBytes(datBytes(), whole.substr(0, 4 * RecordSize) + RecordBytes(WorkRecord)));
}

// --- real file systems: a small tmpfs, full, then read-only ---

class MountedDiskTest : public DiskFaultsTest {
 protected:
  void SetUp() override {
    DiskFaultsTest::SetUp();
    mount_ = dir_ + "/disk";
    fs::create_directory(mount_);
    if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                   << "); the same paths are tested through FaultyOs";
    mounted_ = true;
    ProgramDir = mount_ + "/";
    datPath_ = ProgramDir + std::string(StockFileName);
  }
  void TearDown() override {
    StockFile.close();
    if (mounted_) ::umount2(mount_.c_str(), MNT_DETACH);
    DiskFaultsTest::TearDown();
  }
  // Fills the disk with a file of its own until no byte more fits.
  void FillDisk() {
    const int fd = ::open((mount_ + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
  }
  bool remount(unsigned long flags) {
    return ::mount("tmpfs", mount_.c_str(), "tmpfs", MS_REMOUNT | flags, "size=64k") == 0;
  }
  std::string mount_;
  bool mounted_ = false;
};

TEST_F(MountedDiskTest, AFullDiskRefusesANewItemAndKeepsEveryOther) {
  MakeFourItems();
  FillDisk();
  WorkRecord = MakeRecord("AAAAAAA5.LOG", "Stapler", 5);
  EXPECT_FALSE(WriteRecord(5));
  EXPECT_EQ(messages_.messages, Messages{"Error writing database file"});
  EXPECT_TRUE(SameBytes(datBytes(), fourItemBytes()));
  // Records already on the disk can still be changed in place, and removed.
  StockRecord changed = items_[1];
  changed.Quantity = 20;
  WorkRecord = changed;
  EXPECT_TRUE(WriteRecord(2));
  RemoveRecord(1);
  EXPECT_EQ(messages_.messages, Messages{"Error writing database file"});
  std::string expected(RecordSize, '\0');
  for (const StockRecord& r : {items_[3], changed, items_[2]}) expected += RecordBytes(r);
  EXPECT_TRUE(SameBytes(datBytes(), expected));
  EXPECT_FALSE(exists("AAAAAAA1.LOG"));
}

TEST_F(MountedDiskTest, AReadOnlyDiskFailsEveryOperationAndTheStartUp) {
  MakeFourItems();
  // A file system with files open for writing cannot turn read-only: the program's handle is
  // closed for the moment of the remount, as between two re-opens.
  StockFile.close();
  if (!remount(MS_RDONLY)) GTEST_SKIP() << "cannot remount read-only: " << std::strerror(errno);
  EXPECT_FALSE(ReadRecord(1));  // the register is opened for reading and writing
  WorkRecord = items_[0];
  EXPECT_FALSE(WriteRecord(1));
  RemoveRecord(1);
  EXPECT_EQ(messages_.messages,
            (Messages{"Error reading database file", "Error writing database file",
                      "Error reading database file"}));
  StockFile.close();
  EXPECT_FALSE(StockFile.openOrCreate(datPath_)) << "start-up: the fatal message follows";
  EXPECT_TRUE(SameBytes(datBytes(), fourItemBytes()));
  ASSERT_TRUE(remount(0));
  ASSERT_TRUE(StockFile.openOrCreate(datPath_));
  EXPECT_TRUE(ReadRecord(1));
}

}  // namespace
}  // namespace qb
