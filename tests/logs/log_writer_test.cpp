/*
 * Checks the text of a log and the way a movement is added to its file. The format tests compare
 * exact columns, because logs are read back by column. The append tests run on a register with one
 * item, go through AppendMovement or AppendToLog, and then compare the file's bytes and the
 * messages shown. To test order and failure they put another Os in place for a scope, which
 * records calls or makes a chosen one fail. The rule behind those cases is that a movement is
 * either logged whole or the log is left as it was.
 */
#include "logs/log_writer.h"

#include <errno.h>
#include <gtest/gtest.h>

#include "logs/movement_entry.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"
#include "sys/posix_os.h"
#include "sys/reporter.h"

namespace qb {
namespace {

using test::MakeRecord;
using Messages = std::vector<std::string>;

// Fills the global MovementEntry that the tests pass on. The date comes last here so that it can
// have a default, while in the entry itself it stands before the balance.
void SetEntry(std::int16_t quantity, std::string remark, std::int16_t balance,
              std::string date = "05/03/2024") {
  MovementEntry = {quantity, std::move(remark), std::move(date), balance};
}

// Columns count from 1, as in the printed log.
std::string Columns(const std::string& line, std::size_t from, std::size_t to) {
  // Both ends are included: columns 40 to 51 are substr(39, 12), twelve characters.
  return line.substr(from - 1, to - from + 1);
}

TEST(LogHeader, Bytes) {
  EXPECT_EQ(LogHeadingLine(),
            "Date          Description                        In         Out     Balance");
  EXPECT_EQ(LogHeadingLine().size(), 75u);
  // A title is centred over the 75 columns: Pen, with 3 letters, gets 35 blanks in front and none
  // behind.
  EXPECT_EQ(LogHeader("Pen"), std::string(35, ' ') + "Pen\r\n\r\n" + LogHeadingLine() + "\r\n" +
                                  std::string(75, '-') + "\r\n");
  // A title wider than the page is kept whole, neither cut nor indented.
  const std::string title80(80, 'T');
  EXPECT_EQ(LogTitleLine(title80), title80);
}

// The 75 columns are the date in 10, the remark in 25 and three numbers in 8 each, with 4 blanks
// before the remark and before each number: 10 + 4 + 25 + 3 * 12. The checks below take each gap
// together with the number after it.
TEST(FormatLogLine, OutOfThreeFromTen) {
  SetEntry(3, "Sent to office", 7);
  const std::string line = FormatLogLine(MovementEntry, Direction::Out);
  // Must hold before the columns are cut out, as substr throws when it starts past the end of a
  // short line.
  ASSERT_EQ(line.size(), 75u);
  EXPECT_EQ(Columns(line, 1, 10), "05/03/2024");
  EXPECT_EQ(Columns(line, 11, 14), "    ");
  EXPECT_EQ(Columns(line, 15, 39), "Sent to office           ");
  EXPECT_EQ(Columns(line, 40, 51), std::string(12, ' '));
  EXPECT_EQ(Columns(line, 52, 63), std::string(11, ' ') + "3");
  EXPECT_EQ(Columns(line, 64, 75), std::string(11, ' ') + "7");
}

TEST(FormatLogLine, InColumnNegativeBalanceAndLongRemark) {
  SetEntry(-32768, "", -6);
  std::string line = FormatLogLine(MovementEntry, Direction::In);
  EXPECT_EQ(Columns(line, 15, 39), std::string(25, ' '));
  EXPECT_EQ(Columns(line, 44, 51), "  -32768");
  EXPECT_EQ(Columns(line, 56, 63), std::string(8, ' '));
  EXPECT_EQ(Columns(line, 68, 75), "      -6");

  // A remark over 25 characters is not cut but pushes the rest to the right. Thirty characters
  // move it by 5, so the line has 80 columns, In is at 49 to 56 and Out at 61 to 68.
  SetEntry(12, std::string(30, 'r'), 40);
  line = FormatLogLine(MovementEntry, Direction::Out);
  ASSERT_EQ(line.size(), 80u);
  EXPECT_EQ(Columns(line, 49, 56), std::string(8, ' '));
  EXPECT_EQ(Columns(line, 61, 68), "      12");
  SetEntry(12, std::string(30, 'r'), 40);
  EXPECT_EQ(Columns(FormatLogLine(MovementEntry, Direction::In), 49, 56), "      12");
}

// A register whose one item, Pen, has its log named in the record. The log file itself is not made
// here, so a test starts without one unless it writes it.
class AppendMovementTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // The balance of 10 fits the entry set below: 3 out leaves 7.
    MakeRegister({MakeRecord("ABCDEFGH.LOG", "Pen", 10)});
    logPath_ = path("ABCDEFGH.LOG");
    SetEntry(3, "Sent", 7);
  }
  std::string logPath_;
  RecordingReporter messages_;
};

TEST_F(AppendMovementTest, NewLogGetsHeaderAndLine) {
  AppendMovement(1, MovementEntry, Direction::Out);
  EXPECT_EQ(test::ReadBytes(logPath_),
            LogHeader("Pen") + FormatLogLine(MovementEntry, Direction::Out) + "\r\n");
  // The second movement finds the log there and adds its line alone, without another header.
  AppendMovement(1, MovementEntry, Direction::In);
  EXPECT_EQ(test::ReadBytes(logPath_), LogHeader("Pen") +
                                           FormatLogLine(MovementEntry, Direction::Out) + "\r\n" +
                                           FormatLogLine(MovementEntry, Direction::In) + "\r\n");
  EXPECT_EQ(messages_.messages, Messages{});
}

// The header belongs to creating the file, not to finding it empty: a log of zero bytes that
// exists gets the line only.
TEST_F(AppendMovementTest, ExistingEmptyLogGetsNoHeader) {
  test::WriteBytes(logPath_, "");
  AppendMovement(1, MovementEntry, Direction::Out);
  EXPECT_EQ(test::ReadBytes(logPath_), FormatLogLine(MovementEntry, Direction::Out) + "\r\n");
}

TEST(NeedsLineEndBefore, FollowsTheReadersRule) {
  // A reader ends a line at CR, which takes one LF right after it along; an LF elsewhere is a
  // character of the line.
  const struct {
    // In "abc\r\n\n" the CR takes the first LF along and the second LF begins a new line, which is
    // still open, so a line end is needed. In "abc\n\r" the CR comes last and closes the line.
    std::string text;
    bool needed;
  } cases[] = {
      {"", false},     {"abc\r\n", false},   {"abc\r", false},   {"\r", false},
      {"\r\n", false}, {"abc\r\r\n", false}, {"abc", true},      {"abc\n", true},
      {"\n", true},    {"abc\r\n\n", true},  {"abc\n\r", false}, {"abc\n\n", true},
  };
  for (const auto& c : cases) EXPECT_EQ(NeedsLineEndBefore(c.text), c.needed) << c.text;
}

TEST_F(AppendMovementTest, CutsAtTheFirstCtrlZInTheLast128BytesAndStartsALineOfItsOwn) {
  // `kept` is what stays before the new line: the text up to the Ctrl+Z, and a CR LF where a
  // reader would otherwise join the new line to the text's last one.
  const struct {
    // The edges of the 128 bytes: 100 x, a Ctrl+Z and 27 y are exactly 128, so the Ctrl+Z is
    // found. With 127 y behind it, the Ctrl+Z is the first byte of those 128, and the CR or LF
    // that decides about a line end lies before them, so it must be looked at too.
    std::string before, kept;
  } cases[] = {
      {"old\r\n\x1A", "old\r\n"},
      {"old\r\n\x1A\x1Ajunk", "old\r\n"},
      {"\x1A" + std::string(200, 'x'), "\x1A" + std::string(200, 'x') + "\r\n"},  // too far back
      {std::string(100, 'x') + "\x1A" + std::string(27, 'y'), std::string(100, 'x') + "\r\n"},
      {std::string(200, 'x') + "\n\x1A" + std::string(127, 'y'), std::string(200, 'x') + "\n\r\n"},
      {std::string(200, 'x') + "\r\x1A" + std::string(127, 'y'), std::string(200, 'x') + "\r"},
      {std::string(200, 'x') + "\r\n\x1A" + std::string(127, 'y'), std::string(200, 'x') + "\r\n"},
      {"abc", "abc\r\n"},
      {"abc\r", "abc\r"},
      {"abc\n", "abc\n\r\n"},
      {"abc\r\n\n", "abc\r\n\n\r\n"},
      {"abc\r\r\n", "abc\r\r\n"},
      {"abc\n\x1A", "abc\n\r\n"},
      {"abc\r\x1A", "abc\r"},
      {"\x1A", ""},
  };
  for (const auto& c : cases) {
    test::WriteBytes(logPath_, c.before);
    AppendMovement(1, MovementEntry, Direction::Out);
    EXPECT_EQ(test::ReadBytes(logPath_),
              c.kept + FormatLogLine(MovementEntry, Direction::Out) + "\r\n")
        << c.before;
  }
}

TEST_F(AppendMovementTest, TheLineIsOnTheDiskBeforeTheMovementCounts) {
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  AppendMovement(1, MovementEntry,
                 Direction::Out);  // a new log: its header and its folder entry first
  // The header is synced first, then the folder, so that the new name lasts as well, and then the
  // log again with its line. The second movement below needs one sync, as the folder's entry is
  // already there.
  EXPECT_EQ(faulty.synced(), (Messages{dir_ + "/ABCDEFGH.LOG", ProgramDir, logPath_}));
  // Forgets the syncs so far, so that the next check sees those of the second movement alone.
  faulty.clearCalls();
  AppendMovement(1, MovementEntry, Direction::In);
  EXPECT_EQ(faulty.synced(), Messages{logPath_});
  // A sync that fails is a movement not logged.
  faulty.failOn(OsCall::Fsync, 1, EIO);
  AppendMovement(1, MovementEntry, Direction::In);
  EXPECT_EQ(messages_.messages, Messages{"Could not access log file"});
}

TEST_F(AppendMovementTest, FailedRecordReadLogsNothing) {
  // The register has one record, so reading record 2 fails before any log name is known.
  AppendMovement(2, MovementEntry, Direction::In);
  EXPECT_EQ(messages_.messages, Messages{"Error reading database file"});
  EXPECT_FALSE(exists("ABCDEFGH.LOG"));
}

TEST_F(AppendMovementTest, CraftedLogNamesAreNeverTouched) {
  const std::string victim = dir_ + "/victim.LOG";
  // A way out of the folder, an absolute path and a plain name that is refused as well, so a name
  // needs more than the absence of slashes to be accepted.
  for (const std::string name : {"../victim.LOG", "/etc/passwd", "victim.LOG"}) {
    MakeRegister({MakeRecord(name, "Pen", 10)});
    messages_.messages.clear();
    AppendMovement(1, MovementEntry, Direction::In);
    EXPECT_EQ(messages_.messages, Messages{"Could not access log file"}) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(victim));
}

// Each row fails one call on the way to a logged line. An existing log must get back even the
// Ctrl+Z that the append cuts off, and a log created by the failed call must be gone again.
TEST_F(AppendMovementTest, LaterStepFailuresAreReported) {
  // Counting the log's own calls: open 1 opens the log to append (and finds a missing one
  // missing), open 2 creates a missing log; a missing log's first write is its header. Each
  // failure leaves the log as it was.
  const struct {
    const char* step;
    OsCall call;
    int nth;
    bool logExists;
  } cases[] = {
      {"create", OsCall::Open, 2, false},           {"header", OsCall::Write, 1, false},
      {"open to append", OsCall::Open, 1, true},    {"tail", OsCall::Read, 1, true},
      {"room", OsCall::Fallocate, 1, true},         {"line", OsCall::Write, 1, true},
      {"cut", OsCall::Ftruncate, 1, true},          {"close", OsCall::Close, 1, true},
      {"header sync", OsCall::Fsync, 1, false},     {"folder sync", OsCall::Fsync, 2, false},
      {"new log's line", OsCall::Write, 2, false},  {"line sync", OsCall::Fsync, 1, true},
      {"new log's close", OsCall::Close, 2, false},
  };
  for (const auto& c : cases) {
    if (c.logExists)
      test::WriteBytes(logPath_, "x\r\n\x1A");
    else
      std::filesystem::remove(logPath_);
    FaultyOs faulty(os());
    ScopedOs use(faulty);
    // Set after the file has been prepared, so that the counts cover the append's calls and not
    // the test's own.
    faulty.failOn(c.call, c.nth, EIO);
    messages_.messages.clear();
    EXPECT_FALSE(AppendToLog(logPath_, "Pen", "line")) << c.step;
    EXPECT_EQ(messages_.messages, Messages{"Could not access log file"}) << c.step;
    if (c.logExists)
      EXPECT_EQ(test::ReadBytes(logPath_), "x\r\n\x1A") << c.step;
    else
      EXPECT_FALSE(std::filesystem::exists(logPath_)) << c.step;
  }
}

// A short write is no error in itself: it returns how much was stored, and the caller has to write
// the rest. That next write fails here, when half of the text is already in the file.
TEST_F(AppendMovementTest, ALineWrittenInPartIsTakenBack) {
  // A disk that fills up in the middle of the line: half of it is stored, then no more.
  struct TornWriteOs : PosixOs {
    bool cut = false;
    ssize_t write(int fd, const void* buf, std::size_t count) override {
      if (cut) {
        errno = ENOSPC;
        return -1;
      }
      cut = true;
      return PosixOs::write(fd, buf, count / 2);
    }
  } torn;
  test::WriteBytes(logPath_, "x\r\n");
  {
    ScopedOs use(torn);
    EXPECT_FALSE(AppendToLog(logPath_, "Pen", "a movement line"));
  }
  // Shows that a write took place. Without this, an append that failed before writing would pass
  // the checks below too.
  EXPECT_TRUE(torn.cut);
  EXPECT_EQ(test::ReadBytes(logPath_), "x\r\n");
  EXPECT_EQ(messages_.messages, Messages{"Could not access log file"});
}

}  // namespace
}  // namespace qb
