// check, export --movements and the reports read the register under the lock and its logs with
// the lock given up: a desk that books meanwhile waits for no log, however large, and a booking
// made between the two reads is no problem.

#include "tool/check_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "booking/booking_service.h"
#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/posix_os.h"
#include "tool/export_command.h"
#include "tool/report_command.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {
namespace {

// The real services, with a look at the register lock each time a log is read: another desk
// trying the lock exclusive without waiting, as an In would.
class LockProbingOs : public PosixOs {
 public:
  int open(const std::string& path, int flags, mode_t mode) override {
    const int fd = PosixOs::open(path, flags, mode);
    if (fd >= 0 && path.size() > 4 && path.substr(path.size() - 4) == ".LOG") logs_.insert(fd);
    return fd;
  }
  int close(int fd) override {
    logs_.erase(fd);
    return PosixOs::close(fd);
  }
  ssize_t read(int fd, void* buf, std::size_t count) override {
    if (logs_.contains(fd)) {
      ++logReads;
      const int other = ::open(LockFilePath().c_str(), O_RDWR | O_CLOEXEC);
      if (other < 0 || ::flock(other, LOCK_EX | LOCK_NB) != 0) ++readsUnderLock;
      if (other >= 0) ::close(other);
      if (onLogRead) {
        auto hook = std::move(onLogRead);
        onLogRead = nullptr;
        hook();
      }
    }
    return PosixOs::read(fd, buf, count);
  }
  int logReads = 0;
  int readsUnderLock = 0;
  std::function<void()> onLogRead;  // runs once, at the first log read

 private:
  std::set<int> logs_;
};

std::string LogOf(const StockRecord& r) {
  MovementEntry = {r.Quantity, r.Description.get(), "05/03/2024", r.Quantity};
  return LogHeader(r.Description.view()) + FormatLogLine(MovementEntry, Direction::In) + "\r\n";
}

class CheckCommandTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    items_ = {test::MakeRecord("AAAAAAA1.LOG", "Pencil", 1),
              test::MakeRecord("AAAAAAA2.LOG", "Paper", 2),
              test::MakeRecord("AAAAAAA3.LOG", "Pen", 3)};
    MakeRegister(items_);
    StockFile.close();
    for (const StockRecord& r : items_) test::WriteBytes(path(r.LogName.view()), LogOf(r));
  }
  void TearDown() override {
    ::close(devNull_);
    RegisterTest::TearDown();
  }
  int run(const std::function<int(Output&)>& command) {
    Output out(devNull_);
    ScopedOs scoped(probe_);
    return command(out);
  }

  int devNull_ = ::open("/dev/null", O_WRONLY);
  LockProbingOs probe_;
  RecordingReporter messages_{RecordingReporter::Text::Utf8};
};

TEST_F(CheckCommandTest, TheProbeSeesALockThatIsHeld) {
  {
    const SharedLock held;
    ScopedOs scoped(probe_);
    const FileHandle log = FileHandle::open(path("AAAAAAA1.LOG"), O_RDONLY);
    char c;
    ASSERT_EQ(os().read(log.fd(), &c, 1), 1);
  }
  EXPECT_EQ(probe_.logReads, 1);
  EXPECT_EQ(probe_.readsUnderLock, 1);
}

TEST_F(CheckCommandTest, NoLogIsReadUnderTheLockHoweverLargeItIs) {
  // A log of 256 MiB without a line end (a sparse file), behind a good first line.
  ASSERT_EQ(::truncate(path("AAAAAAA2.LOG").c_str(), off_t{256} << 20), 0);
  struct Case {
    const char* command;
    std::function<int(Output&)> run;
    int code;
  } cases[] = {
      {"check", [](Output& out) { return CheckCommand(out); }, ExitDone},
      {"check --repair", [](Output& out) { return RepairCommand(out); }, ExitDone},
      {"export --movements", [](Output& out) { return ExportCommand(true, false, out); }, ExitDone},
      {"export --movements --json", [](Output& out) { return ExportCommand(true, true, out); },
       ExitDone},
      {"report movements",
       [](Output& out) {
         ToolOptions o;
         o.report = ToolOptions::Report::Movements;
         o.from = "2024-01-01";
         o.to = "2024-12-31";
         return ReportCommand(o, out);
       },
       ExitProblems},
      {"report consumption",
       [](Output& out) {
         ToolOptions o;
         o.report = ToolOptions::Report::Consumption;
         return ReportCommand(o, out);
       },
       ExitProblems},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    probe_.logReads = probe_.readsUnderLock = 0;
    messages_.messages.clear();
    if (std::string(c.command).starts_with("export") ||
        std::string(c.command).starts_with("report"))
      EXPECT_EQ(run(c.run), ExitProblems) << "the long line is no movement line";
    else
      EXPECT_EQ(run(c.run), c.code) << testing::PrintToString(messages_.messages);
    EXPECT_GT(probe_.logReads, 4096 / 64) << "the large log is read in many blocks";
    EXPECT_EQ(probe_.readsUnderLock, 0);
  }
}

TEST_F(CheckCommandTest, ABookingBetweenTheRegisterAndItsLogIsNoProblem) {
  // While check reads the first log, a desk books In 5 on item 2: under the lock, as every
  // desk does, its record first, then its log's line.
  probe_.onLogRead = [this] {
    const int lock = ::open(LockFilePath().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    StockRecord paper = items_[1];
    paper.Quantity = 7;
    std::string dat = datBytes();
    dat.replace(2 * RecordSize, RecordSize, test::RecordBytes(paper));
    test::WriteBytes(datPath_, dat);
    MovementEntry = {5, "", "06/03/2024", 7};
    test::WriteBytes(path("AAAAAAA2.LOG"), test::ReadBytes(path("AAAAAAA2.LOG")) +
                                               FormatLogLine(MovementEntry, Direction::In) +
                                               "\r\n");
    ::close(lock);
  };
  Output out(devNull_);
  {
    ScopedOs scoped(probe_);
    EXPECT_EQ(CheckCommand(out), ExitDone) << testing::PrintToString(messages_.messages);
  }
  EXPECT_TRUE(messages_.messages.empty());
  // A quantity that truly differs is still named, with what the register holds now.
  StockRecord pen = items_[2];
  pen.Quantity = 9;
  std::string dat = datBytes();
  dat.replace(3 * RecordSize, RecordSize, test::RecordBytes(pen));
  test::WriteBytes(datPath_, dat);
  EXPECT_EQ(CheckCommand(out), ExitProblems);
}

TEST_F(CheckCommandTest, ASideFileThatCannotBeRewrittenFailsTheRepairAndStaysAsItWas) {
  const std::string itm =
      "log name\tminimum\torder up to\twhere kept\r\n"
      "AAAAAAA1.LOG\t1\t\t\r\n"
      "ZZZZZZZ9.LOG\t2\t\t\r\n";
  test::WriteBytes(path("QUELBX.ITM"), itm);
  Output out(devNull_);
  {
    FaultyOs faulty(os());
    ScopedOs scoped(faulty);
    faulty.failOnPath(OsCall::Rename, "QUELBX.ITM", 1, EIO);
    EXPECT_EQ(RepairCommand(out), ExitCannot);
  }
  EXPECT_EQ(test::ReadBytes(path("QUELBX.ITM")), itm);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_TRUE(messages_.messages[0].starts_with("Could not write " + path("QUELBX.ITM")))
      << messages_.messages[0];
  // Once it can be written, the orphan goes and nothing is left.
  messages_.messages.clear();
  EXPECT_EQ(RepairCommand(out), ExitDone) << testing::PrintToString(messages_.messages);
  EXPECT_EQ(test::ReadBytes(path("QUELBX.ITM")),
            "log name\tminimum\torder up to\twhere kept\r\nAAAAAAA1.LOG\t1\t\t\r\n");
  EXPECT_EQ(CheckCommand(out), ExitDone);
}

// A stocktake on record names the items counted in it by log name; a removed item's name is
// nobody's, so the removal takes its line with it and leaves the check nothing to report. The
// other lines (one of an earlier stocktake among them) and a column this copy does not know stay
// byte for byte; with no line of the item the file is not rewritten, and a removal with no
// stocktake on record makes no file.
TEST_F(CheckCommandTest, ARemovalTakesTheItemsStocktakeLineAndTheCheckStaysClean) {
  const std::string header = "log name\tbegan\tcounted\tdesk\r\n";
  const std::string paper =
      "AAAAAAA2.LOG\t2026-12-25T09:00:00+01:00\t2026-12-25T09:20:00+01:00\tB\r\n";
  const std::string pen =  // counted in an earlier stocktake
      "AAAAAAA3.LOG\t2026-06-01T08:00:00+02:00\t2026-06-01T08:05:00+02:00\tA\r\n";
  const std::string pencil =
      "AAAAAAA1.LOG\t2026-12-25T09:00:00+01:00\t2026-12-25T09:10:00+01:00\tA\r\n";
  const struct {
    const char* what;
    std::optional<std::string> before, after;  // nothing: no file
  } cases[] = {
      {"the item counted", header + paper + pencil + pen, header + paper + pen},
      {"the item not counted", header + paper + pen, header + paper + pen},
      {"no stocktake on record", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SetUp();
    std::remove(path("QUELBX.STK").c_str());
    if (c.before) test::WriteBytes(path("QUELBX.STK"), *c.before);
    struct stat was {};
    ::stat(path("QUELBX.STK").c_str(), &was);
    ASSERT_TRUE(StockFile.openOrCreate(path("QUELBX.DAT"))) << c.what;
    ASSERT_TRUE(RemovePickedItem(1, "AAAAAAA1.LOG")) << c.what;
    StockFile.close();
    EXPECT_EQ(exists("QUELBX.STK"), c.after.has_value()) << c.what;
    if (c.after) {
      EXPECT_EQ(test::ReadBytes(path("QUELBX.STK")), *c.after) << c.what;
      struct stat is {};
      ASSERT_EQ(::stat(path("QUELBX.STK").c_str(), &is), 0);
      if (c.before == c.after) {
        EXPECT_EQ(is.st_ino, was.st_ino) << c.what << ": not rewritten";
      }
    }
    EXPECT_EQ(run(CheckCommand), ExitDone) << c.what;
    EXPECT_EQ(messages_.messages, std::vector<std::string>{}) << c.what;
  }
}

// The stocktake's file that cannot be rewritten is reported by its path and costs neither the
// removal nor its levels; its line is then an orphan, which the check names.
TEST_F(CheckCommandTest, AStocktakeFileThatCannotBeRewrittenCostsTheRemovalNothing) {
  const std::string stk =
      "log name\tbegan\tcounted\r\n"
      "AAAAAAA1.LOG\t2026-12-25T09:00:00+01:00\t2026-12-25T09:10:00+01:00\r\n";
  const std::string levelsHeader = "log name\tminimum\torder up to\twhere kept\r\n";
  test::WriteBytes(path("QUELBX.STK"), stk);
  test::WriteBytes(path("QUELBX.ITM"), levelsHeader + "AAAAAAA1.LOG\t1\t5\t\r\n");
  ASSERT_TRUE(StockFile.openOrCreate(path("QUELBX.DAT")));
  {
    FaultyOs faulty(os());
    ScopedOs scoped(faulty);
    faulty.failOnPath(OsCall::Rename, "QUELBX.STK", 1, EIO);
    EXPECT_TRUE(RemovePickedItem(1, "AAAAAAA1.LOG"));
  }
  StockFile.close();
  EXPECT_FALSE(exists("AAAAAAA1.LOG"));
  EXPECT_EQ(test::ReadBytes(path("QUELBX.ITM")), levelsHeader);
  EXPECT_EQ(test::ReadBytes(path("QUELBX.STK")), stk);
  EXPECT_FALSE(exists("QUELBX.ST$"));
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_TRUE(messages_.messages[0].starts_with("Could not write " + path("QUELBX.STK")))
      << messages_.messages[0];
  EXPECT_EQ(run(CheckCommand), ExitProblems);
}

}  // namespace
}  // namespace qb
