#include "stock/register_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/scripted_progress.h"
#include "support/test_register.h"
#include "sys/os.h"

namespace qb {
namespace {

using namespace std::chrono_literals;
using Messages = std::vector<std::string>;

// Another desk: a descriptor of the lock file of its own, as another process would open it
// (flock locks belong to the open file description, so this stands for any other copy).
class OtherDesk {
 public:
  explicit OtherDesk(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT, 0644)) {}
  ~OtherDesk() { ::close(fd_); }
  OtherDesk(const OtherDesk&) = delete;
  OtherDesk& operator=(const OtherDesk&) = delete;
  bool lock(int operation) { return ::flock(fd_, operation | LOCK_NB) == 0; }
  void unlock() { ::flock(fd_, LOCK_UN); }

 private:
  int fd_;
};

class RegisterLockTest : public test::RegisterTest {
 protected:
  std::string lockPath() const { return path(LockFileName); }
  // An empty register in the folder "Büro", which becomes the program folder; its path.
  std::string MoveToBuero() {
    const std::string folder = dir_ + "/B\xC3\xBCro/";
    std::filesystem::create_directory(folder);
    MakeRegister({});
    std::filesystem::copy_file(path(StockFileName), folder + std::string(StockFileName));
    ProgramDir = folder;
    return folder;
  }
  RecordingReporter messages_;
};

TEST_F(RegisterLockTest, SharedScopesOfSeveralDesksGoTogetherAndShutOutAChange) {
  OtherDesk other(lockPath());
  ASSERT_TRUE(other.lock(LOCK_SH));
  {
    SharedLock mine;
    EXPECT_TRUE(mine.held());
    EXPECT_FALSE(other.lock(LOCK_EX)) << "a reader keeps a writer out";
  }
  // Gone with the scope: the other desk may change the register now, and then shuts us out.
  ASSERT_TRUE(other.lock(LOCK_EX));
  for (LockMode mode : {LockMode::Shared, LockMode::Exclusive}) {
    messages_.messages.clear();
    RegisterLock mine(mode, 30ms);
    EXPECT_FALSE(mine.held());
    EXPECT_EQ(mine.result(), LockResult::Busy);
    EXPECT_EQ(messages_.messages, Messages{std::string(RegisterBusyText)});
  }
  other.unlock();
  EXPECT_TRUE(ExclusiveLock(30ms).held());
}

TEST_F(RegisterLockTest, AnExclusiveScopeShutsOutEveryOtherDeskUntilItEnds) {
  OtherDesk other(lockPath());
  {
    ExclusiveLock mine;
    ASSERT_TRUE(mine.held());
    EXPECT_TRUE(HoldsExclusiveLock());
    EXPECT_FALSE(other.lock(LOCK_SH));
    EXPECT_FALSE(other.lock(LOCK_EX));
    mine.release();
    EXPECT_FALSE(HoldsExclusiveLock());
    EXPECT_TRUE(other.lock(LOCK_EX)) << "release() gives the lock up at once";
    other.unlock();
    mine.release();  // a second release, and the destructor's, do nothing
  }
  EXPECT_TRUE(other.lock(LOCK_EX));
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(RegisterLockTest, AWaitingScopeGetsTheLockOnceTheOtherDeskLetsGo) {
  OtherDesk other(lockPath());
  ASSERT_TRUE(other.lock(LOCK_EX));
  std::thread letGo([&] {
    std::this_thread::sleep_for(20ms);
    other.unlock();
  });
  ExclusiveLock mine(20s);
  letGo.join();
  EXPECT_TRUE(mine.held());
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(RegisterLockTest, InnerScopesUseTheOuterLock) {
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  OtherDesk other(lockPath());
  {
    ExclusiveLock outer;
    {
      SharedLock read;
      ExclusiveLock write;
      EXPECT_TRUE(read.held());
      EXPECT_TRUE(write.held());
    }
    EXPECT_FALSE(other.lock(LOCK_SH)) << "the inner scopes' end keeps the outer lock";
  }
  EXPECT_EQ(faulty.count(OsCall::Flock), 2) << "one lock and one unlock";
  EXPECT_EQ(faulty.count(OsCall::Open), 1);
  EXPECT_TRUE(other.lock(LOCK_EX));
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(RegisterLockTest, AChangeInsideAReadIsRefused) {
  SharedLock read;
  ExclusiveLock write;
  EXPECT_TRUE(read.held());
  EXPECT_FALSE(write.held());
  EXPECT_EQ(write.result(), LockResult::LockFailed);
  write.release();
  EXPECT_TRUE(read.held());
  read.release();
  EXPECT_EQ(messages_.messages, Messages{"Could not lock " + lockPath()});
}

TEST_F(RegisterLockTest, TheLockFileOfAMessageIsShownInCodePage437) {
  // Its UTF-8 ü is one code page 437 character on the screen.
  MoveToBuero();
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  faulty.failOnPath(OsCall::Open, std::string(LockFileName), 1, EACCES);
  EXPECT_FALSE(ExclusiveLock().held());
  EXPECT_EQ(messages_.messages, Messages{"Could not lock " + dir_ + "/B\x81ro/QUELBX.LCK"});
}

TEST_F(RegisterLockTest, AMessageHeldBackIsMadeForTheReporterItGoesTo) {
  const std::string folder = MoveToBuero();
  // A reporter that writes lines of UTF-8 text, as the companion's does.
  RecordingReporter line(RecordingReporter::Text::Utf8);
  {
    SharedLock read;
    EXPECT_FALSE(ExclusiveLock().held());
    EXPECT_EQ(line.messages, Messages{}) << "held back while the read goes on";
  }
  EXPECT_EQ(line.messages, Messages{"Could not lock " + folder + "QUELBX.LCK"});
}

TEST_F(RegisterLockTest, MessagesWaitUntilTheLockIsGivenUp) {
  {
    ExclusiveLock outer;
    reporter().error("first");
    {
      SharedLock inner;
      reporter().error("second");
    }
    EXPECT_EQ(messages_.messages, Messages{}) << "no message box while other desks wait";
  }
  EXPECT_EQ(messages_.messages, (Messages{"first", "second"}));
  reporter().error("third");
  EXPECT_EQ(messages_.messages.back(), "third");
}

TEST_F(RegisterLockTest, ALockFileThatCannotBeHadIsReported) {
  struct Case {
    const char* what;
    std::function<void(FaultyOs&)> arrange;
    LockResult result;
  } cases[] = {
      {"the lock file cannot be created",
       [](FaultyOs& f) { f.failOnPath(OsCall::Open, std::string(LockFileName), 1, EACCES); },
       LockResult::NoLockFile},
      {"the lock file is a symbolic link",
       [&](FaultyOs&) { std::filesystem::create_symlink(dir_ + "/elsewhere", lockPath()); },
       LockResult::NoLockFile},
      {"the lock call fails", [](FaultyOs& f) { f.failOn(OsCall::Flock, 1, ENOLCK); },
       LockResult::LockFailed},
      {"the lock file cannot be examined",
       [](FaultyOs& f) { f.failOn(OsCall::Fstat, 2, EIO); },  // the check after the lock
       LockResult::LockFailed},
  };
  MakeRegister({});
  const std::string folder = ProgramDir;
  for (const Case& c : cases) {
    FaultyOs faulty(os());
    ScopedOs use(faulty);
    ProgramDir = folder;
    std::filesystem::remove(lockPath());
    messages_.messages.clear();
    c.arrange(faulty);
    const std::string expected = "Could not lock " + LockFilePath();
    {
      ExclusiveLock lock(30ms);
      EXPECT_FALSE(lock.held()) << c.what;
      EXPECT_EQ(lock.result(), c.result) << c.what;
    }
    EXPECT_EQ(messages_.messages, Messages{expected}) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/elsewhere")) << c.what;
    // Nothing is left held: the next scope works once the fault is gone.
    faulty.clearFaults();
    ProgramDir = folder;
    std::filesystem::remove(lockPath());
    EXPECT_TRUE(SharedLock(30ms).held()) << c.what;
  }
}

TEST_F(RegisterLockTest, WhereNothingCanBeWrittenTheOperationFailsOnItsOwn) {
  // A folder that is gone, or a read-only disk: the register cannot be opened for writing
  // either, so the operation goes on to give its own message rather than the lock's.
  ProgramDir = dir_ + "/missing/";
  ExclusiveLock lock;
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(lock) << "the operation goes on";
  EXPECT_EQ(lock.result(), LockResult::Unneeded);
  EXPECT_EQ(messages_.messages, Messages{});
  ProgramDir = dir_ + "/";
}

TEST_F(RegisterLockTest, AQuietScopeLeavesTheReportToItsCaller) {
  OtherDesk other(lockPath());
  ASSERT_TRUE(other.lock(LOCK_EX));
  ExclusiveLock lock(10ms, /*report=*/false);
  EXPECT_EQ(lock.result(), LockResult::Busy);
  EXPECT_EQ(lock.failureText(), RegisterBusyText);
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(RegisterLockTest, AWaitEndsAtOnceWhenTheProgramIsToldToEnd) {
  OtherDesk other(lockPath());
  ASSERT_TRUE(other.lock(LOCK_EX));
  int asked = 0;
  SetLockWaitStop([&] { return ++asked == 3; });
  ExclusiveLock lock(std::chrono::hours(1));
  SetLockWaitStop(nullptr);
  EXPECT_EQ(lock.result(), LockResult::Stopped);
  EXPECT_FALSE(lock);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(messages_.messages, Messages{}) << "the program is ending: nothing to say";
}

TEST_F(RegisterLockTest, AWaitIsShownAsLongWorkAndCanBeGivenUp) {
  ScriptedProgress progress;
  {
    const SharedLock free;  // nobody else holds it: nothing to show
    ASSERT_TRUE(free);
  }
  EXPECT_EQ(progress.begins, 0);

  OtherDesk other(lockPath());
  ASSERT_TRUE(other.lock(LOCK_EX));
  progress.stopAfter = 3;  // the user gives up at the third look
  const ExclusiveLock lock(std::chrono::hours(1));
  EXPECT_EQ(lock.result(), LockResult::Stopped);
  EXPECT_EQ(progress.said, std::vector<std::string>{std::string(WaitingForDeskText)});
  EXPECT_EQ(progress.questions, 3);
  EXPECT_EQ(progress.ends, 1);
  EXPECT_EQ(messages_.messages, Messages{}) << "given up by the user: nothing to say";
}

TEST_F(RegisterLockTest, ALockFileReplacedWhileWaitingIsLockedWhereItNowIs) {
  // The other desk holds the old file; someone puts a new one in its place (a restore, a
  // clean-up) and the other desk then lets go of the old one.
  OtherDesk old(lockPath());
  ASSERT_TRUE(old.lock(LOCK_EX));
  std::thread replace([&] {
    std::this_thread::sleep_for(10ms);
    test::WriteBytes(dir_ + "/new.LCK", "");
    std::filesystem::rename(dir_ + "/new.LCK", lockPath());
    old.unlock();
  });
  ExclusiveLock mine(20s);
  replace.join();
  ASSERT_TRUE(mine.held());
  OtherDesk now(lockPath());
  EXPECT_FALSE(now.lock(LOCK_SH)) << "the file at the path now is the one locked";
}

TEST_F(RegisterLockTest, TheStartUpCheckSeesWhetherLocksWork) {
  {
    ExclusiveLock lock;
    EXPECT_TRUE(lock.shutsOutOthers());
  }
  {
    SharedLock lock;
    EXPECT_FALSE(lock.shutsOutOthers()) << "the check needs the exclusive lock";
  }
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  faulty.setLocksIgnored(true);
  ExclusiveLock lock;
  EXPECT_TRUE(lock.held());
  EXPECT_FALSE(lock.shutsOutOthers());
}

}  // namespace
}  // namespace qb
