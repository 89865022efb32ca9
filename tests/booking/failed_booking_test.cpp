// A booking that reports a failure changes nothing: whatever keeps the log from taking the line
// (a write-protected log, a full disk, a log that is a FIFO, a folder, a socket, a device or a
// link, a write or sync that fails), the register and every file of the folder are as they were,
// and the message is the step's own. An Add that cannot make its log stores no item.

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "booking/booking_note.h"
#include "booking/booking_service.h"
#include "logs/log_writer.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using test::MakeRecord;
using Messages = std::vector<std::string>;

const Messages LogFailed{"Could not access log file"};

// Every entry of a folder but the lock file: name -> its kind and, for a regular file, its bytes.
using Snapshot = std::map<std::string, std::string>;
Snapshot Take(const std::string& dir) {
  Snapshot s;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == LockFileName) continue;
    // The booking note stays between bookings, empty: an empty note is no note.
    if (name == BookingNoteName && fs::is_regular_file(e.path()) && fs::file_size(e.path()) == 0)
      continue;
    const fs::file_status st = fs::symlink_status(e.path());
    s[name] = fs::is_regular_file(st) ? "file " + test::ReadBytes(e.path().string())
                                      : "kind " + std::to_string(static_cast<int>(st.type()));
  }
  return s;
}

// The entries that differ between two snapshots, by name ("" when none do): a register dump is
// too long to print whole.
std::string Changed(const Snapshot& before, const Snapshot& after) {
  std::string out;
  for (const auto& [name, what] : before) {
    const auto it = after.find(name);
    if (it == after.end())
      out += name + " is gone; ";
    else if (it->second != what)
      out += name + " changed; ";
  }
  for (const auto& [name, what] : after)
    if (!before.count(name)) out += name + " came; ";
  return out;
}

// What a change returned and said.
struct Outcome {
  bool done = false;
  Messages messages;
};

class FailedBookingTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    MakeRegister(
        {MakeRecord("AAAAAAA1.LOG", "Pencil", 10), MakeRecord("AAAAAAA2.LOG", "Paper", 20)});
    log_ = path("AAAAAAA1.LOG");
    test::WriteBytes(log_, LogHeader("Pencil") + "05/03/2024 first line\r\n");
  }

  static bool InOfFive() {
    return Book({1, "AAAAAAA1.LOG", Direction::In, 5, "delivery", "06/03/2024"}, AddOrSubtract());
  }
  static bool AddStapler() {
    return StoreNewItem({"Stapler", 3, "06/03/2024", "BBBBBBB1.LOG"}).has_value();
  }

  // Runs `change` here, and gives back what it returned and said.
  static Outcome Run(const std::function<bool()>& change) {
    RecordingReporter messages;
    Outcome o;
    o.done = change();
    o.messages = messages.messages;
    return o;
  }

  // Runs `change` as a user whom permission bits stop: root, whom they do not, runs it in a child
  // that owns the folder's files and then becomes "nobody". `prepare` runs before, as the owner.
  Outcome RunUnprivileged(const std::function<void()>& prepare,
                          const std::function<bool()>& change) {
    { const ExclusiveLock made; }  // the lock file, which a read-only folder cannot get later
    if (geteuid() != 0) {
      prepare();
      return Run(change);
    }
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
      ::close(pipe[0]);
      const uid_t nobody = 65534;
      for (const auto& e : fs::recursive_directory_iterator(dir_))
        if (::lchown(e.path().c_str(), nobody, nobody) != 0) _exit(90);
      if (::chown(dir_.c_str(), nobody, nobody) != 0) _exit(91);
      prepare();
      if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(92);
      const Outcome o = Run(change);
      std::string said;
      for (const std::string& m : o.messages) said += m + '\n';
      if (::write(pipe[1], said.data(), said.size()) != static_cast<ssize_t>(said.size()))
        _exit(93);
      _exit(o.done ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;) said.append(buf, n);
    ::close(pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome o;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "child status " << status;
    o.done = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (std::size_t at = 0, end; (end = said.find('\n', at)) != std::string::npos; at = end + 1)
      o.messages.push_back(said.substr(at, end - at));
    return o;
  }

  std::string log_;
};

TEST_F(FailedBookingTest, ALogThatIsNoRegularFileOfTheFolderTakesNoBooking) {
  const std::string outside = dir_ + ".outside";
  test::WriteBytes(outside, "elsewhere\r\n");
  const struct {
    const char* kind;
    std::function<bool(const std::string&)> make;
  } cases[] = {
      {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
      {"folder", [](const std::string& p) { return fs::create_directory(p); }},
      {"socket",
       [](const std::string& p) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         std::strncpy(a.sun_path, p.c_str(), sizeof a.sun_path - 1);
         const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
         ::close(s);
         return bound;
       }},
      {"device",
       [](const std::string& p) {
         return geteuid() == 0 ? ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0
                               : (fs::create_symlink("/dev/null", p), true);
       }},
      {"link to a file elsewhere",
       [&outside](const std::string& p) {
         fs::create_symlink(outside, p);
         return true;
       }},
  };
  for (const auto& c : cases) {
    fs::remove(log_);
    ASSERT_TRUE(c.make(log_)) << c.kind;
    const Snapshot before = Take(dir_);
    const Outcome in = Run(InOfFive);
    EXPECT_FALSE(in.done) << c.kind;
    EXPECT_EQ(in.messages, LogFailed) << c.kind;
    EXPECT_EQ(Changed(before, Take(dir_)), "") << c.kind;
    EXPECT_EQ(test::RecordAt(datBytes(), 1).Quantity, 10) << c.kind;
  }
  EXPECT_EQ(test::ReadBytes(outside), "elsewhere\r\n");
  fs::remove(outside);
}

TEST_F(FailedBookingTest, AWriteProtectedLogTakesNoBooking) {
  const Snapshot before = Take(dir_);
  const Outcome in = RunUnprivileged([this] { ::chmod(log_.c_str(), 0444); }, InOfFive);
  EXPECT_FALSE(in.done);
  EXPECT_EQ(in.messages, LogFailed);
  EXPECT_EQ(Changed(before, Take(dir_)), "");
}

TEST_F(FailedBookingTest, AnAddInAFolderThatCannotBeWrittenStoresNoItem) {
  const Snapshot before = Take(dir_);
  const Outcome add = RunUnprivileged([this] { ::chmod(dir_.c_str(), 0555); }, AddStapler);
  ::chmod(dir_.c_str(), 0755);
  EXPECT_FALSE(add.done);
  EXPECT_EQ(add.messages, LogFailed);
  EXPECT_EQ(Changed(before, Take(dir_)), "") << "no item without its log";
}

TEST_F(FailedBookingTest, ALineThatCannotBeWrittenPutsTheOldRecordBack) {
  // Where the disk sets no room aside (no such call), the line is written after the record: a
  // write or sync that fails then takes the record back, synced, before the message.
  const struct {
    const char* step;
    OsCall call;
    int nth;
    bool logExists;
  } cases[] = {
      // The booking's note is written and synced first, then the record.
      {"line", OsCall::Write, 3, true},
      {"line's sync", OsCall::Fsync, 3, true},
      {"new log's header", OsCall::Write, 3, false},
      {"new log's line", OsCall::Write, 4, false},
  };
  for (const auto& c : cases) {
    SetUp();
    if (!c.logExists) fs::remove(log_);
    const Snapshot before = Take(dir_);
    FaultyOs faulty(os());
    faulty.failOn(OsCall::Fallocate, 0, EOPNOTSUPP);
    faulty.failOn(c.call, c.nth, ENOSPC);
    Outcome in;
    {
      ScopedOs use(faulty);
      in = Run(InOfFive);
    }
    EXPECT_FALSE(in.done) << c.step;
    EXPECT_EQ(in.messages, LogFailed) << c.step;
    EXPECT_EQ(Changed(before, Take(dir_)), "") << c.step;
    EXPECT_EQ(faulty.synced().back(), datPath_) << c.step << ": the old record is on the disk";
  }
}

TEST_F(FailedBookingTest, AnAddWhoseLogCannotBeMadeIsTakenBack) {
  const struct {
    const char* step;
    OsCall call;
    int nth;
  } cases[] = {
      {"create", OsCall::Open, 1},
      {"header", OsCall::Write, 2},
      {"line", OsCall::Write, 3},
      {"folder sync", OsCall::Fsync, 3},
  };
  for (const auto& c : cases) {
    SetUp();
    const Snapshot before = Take(dir_);
    FaultyOs faulty(os());
    if (c.call == OsCall::Open)
      faulty.failOnPath(OsCall::Open, "BBBBBBB1.LOG", c.nth, EACCES);
    else
      faulty.failOn(c.call, c.nth, ENOSPC);
    Outcome add;
    {
      ScopedOs use(faulty);
      add = Run(AddStapler);
    }
    EXPECT_FALSE(add.done) << c.step;
    EXPECT_EQ(add.messages, LogFailed) << c.step;
    EXPECT_EQ(Changed(before, Take(dir_)), "") << c.step;
  }
}

// --- a real full disk: a small tmpfs ---

class FullDiskBookingTest : public FailedBookingTest {
 protected:
  void SetUp() override {
    test::RegisterTest::SetUp();
    mount_ = dir_ + "/disk";
    fs::create_directory(mount_);
    if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                   << "); the same paths are tested through FaultyOs";
    mounted_ = true;
    ProgramDir = mount_ + "/";
    datPath_ = ProgramDir + std::string(StockFileName);
    MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pencil", 10)});
    log_ = path("AAAAAAA1.LOG");
    // A log that fills its pages to the last byte: one byte more needs another page.
    const std::string header = LogHeader("Pencil");
    test::WriteBytes(log_, header + std::string(4096 - header.size() - 2, 'x') + "\r\n");
    // Fills the disk with a file of its own until no byte more fits.
    const int fd = ::open((mount_ + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
  }
  void TearDown() override {
    StockFile.close();
    if (mounted_) ::umount2(mount_.c_str(), MNT_DETACH);
    test::RegisterTest::TearDown();
  }
  std::string mount_;
  bool mounted_ = false;
};

TEST_F(FullDiskBookingTest, NeitherAMovementNorANewItemIsKeptWithoutItsLine) {
  const Snapshot before = Take(mount_);
  const Outcome in = Run(InOfFive);
  EXPECT_FALSE(in.done);
  EXPECT_EQ(in.messages, LogFailed);
  EXPECT_EQ(Changed(before, Take(mount_)), "");
  // The register's page has room for a second record; the new log has none.
  const Outcome add = Run(AddStapler);
  EXPECT_FALSE(add.done);
  EXPECT_EQ(add.messages, LogFailed);
  EXPECT_EQ(Changed(before, Take(mount_)), "");
  // Room again: the same In is booked.
  fs::remove(mount_ + "/filler");
  const Outcome again = Run(InOfFive);
  EXPECT_TRUE(again.done);
  EXPECT_EQ(test::RecordAt(datBytes(), 1).Quantity, 15);
}

}  // namespace
}  // namespace qb
