#include "logs/print_log.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/scripted_progress.h"
#include "support/test_register.h"
#include "sys/os.h"
#include "sys/progress.h"
#include "sys/reporter.h"

namespace qb {
namespace {

using test::MakeRecord;
using Messages = std::vector<std::string>;

// Captures each write; can fail its start (with `startError`), its Nth write or its finish.
class FakeSpooler : public Spooler {
 public:
  bool start() override {
    ++starts;
    if (failStart) errno = startError;
    return !failStart;
  }
  bool write(std::string_view bytes, LongWork&) override {
    if (++writes == failWrite) return false;
    received += bytes;
    return true;
  }
  bool finish(LongWork& work) override {
    ++finishes;
    givenUp = work.stopped();
    return !failFinish && !givenUp;
  }
  std::string received;
  int starts = 0, writes = 0, finishes = 0;
  bool failStart = false, failFinish = false, givenUp = false;
  int startError = EIO;
  int failWrite = 0;
};

class PrintLogTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    MakeRegister({MakeRecord("ABCDEFGH.LOG", "Pen", 10)});
    logPath_ = path("ABCDEFGH.LOG");
    setSpooler(&fake_);
  }
  void TearDown() override {
    setSpooler(nullptr);
    RegisterTest::TearDown();
  }
  std::string logPath_;
  FakeSpooler fake_;
  RecordingReporter messages_;
};

TEST_F(PrintLogTest, SendsEachLineWithCrLfThenAFormFeed) {
  const struct {
    const char* name;
    std::string log, printed;
  } cases[] = {
      {"empty log", "", "\f"},
      {"LF-only and last line without end", "a\nb\r\nc", "a\nb\r\nc\r\n\f"},
      {"long line cut", std::string(300, 'x') + "\r\nnext\r\n",
       std::string(255, 'x') + "\r\nnext\r\n\f"},
      {"text behind Ctrl+Z", "one\r\n\x1Atwo\r\n", "one\r\n\f"},
  };
  for (const auto& c : cases) {
    test::WriteBytes(logPath_, c.log);
    fake_.received.clear();
    PrintLog(1);
    EXPECT_EQ(fake_.received, c.printed) << c.name;
    EXPECT_EQ(test::ReadBytes(logPath_), c.log) << c.name;
  }
  EXPECT_EQ(fake_.finishes, 4);
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(PrintLogTest, MissingLogNeverStartsTheSpooler) {
  PrintLog(1);
  EXPECT_EQ(messages_.messages, Messages{"Could not open " + logPath_});
  EXPECT_EQ(fake_.starts, 0);
}

TEST_F(PrintLogTest, ThePathOfAMessageIsShownInCodePage437) {
  // The program folder "Büro": its UTF-8 ü is one code page 437 character on the screen.
  const std::string folder = dir_ + "/B\xC3\xBCro/";
  std::filesystem::create_directory(folder);
  ProgramDir = folder;
  PrintLog(1);
  EXPECT_EQ(messages_.messages, Messages{"Could not open " + dir_ + "/B\x81ro/ABCDEFGH.LOG"});
}

TEST_F(PrintLogTest, ShowsHowFarItHasComeAndStopsWhenGivenUp) {
  std::string log;
  for (int i = 0; i < 1000; ++i) log += "line " + std::to_string(i) + "\r\n";
  test::WriteBytes(logPath_, log);
  {
    ScriptedProgress progress;
    PrintLog(1);
    EXPECT_EQ(progress.said, Messages{"Printing " + logPath_});
    EXPECT_EQ(progress.begins, 1);
    EXPECT_EQ(progress.ends, 1);
    EXPECT_EQ(progress.done, log.size()) << "the whole log read at the last line";
    EXPECT_EQ(progress.total, log.size());
    EXPECT_EQ(messages_.messages, Messages{});
  }
  // Given up at the tenth line: no more lines, no form feed, the job ended unprinted, no message.
  fake_ = FakeSpooler{};
  ScriptedProgress progress;
  progress.stopAfter = 10;
  PrintLog(1);
  EXPECT_EQ(fake_.writes, 10);
  EXPECT_EQ(fake_.received.find('\f'), std::string::npos);
  EXPECT_EQ(fake_.finishes, 1);
  EXPECT_TRUE(fake_.givenUp);
  EXPECT_EQ(progress.ends, 1);
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(PrintLogTest, NoSpoolerOnThePathSaysSo) {
  test::WriteBytes(logPath_, "one\r\n");
  fake_.failStart = true;
  fake_.startError = ENOENT;
  PrintLog(1);
  EXPECT_EQ(messages_.messages,
            Messages{"No print spooler (lp) was found. Could not print " + logPath_});
  EXPECT_EQ(fake_.finishes, 0);
}

TEST_F(PrintLogTest, FailedRecordReadPrintsNothing) {
  test::WriteBytes(logPath_, "x\r\n");
  PrintLog(2);
  EXPECT_EQ(messages_.messages, Messages{"Error reading database file"});
  EXPECT_EQ(fake_.starts, 0);
}

TEST_F(PrintLogTest, CraftedLogNameIsNeverOpened) {
  MakeRegister({MakeRecord("../../../etc/passwd", "Pen", 10)});
  PrintLog(1);
  EXPECT_EQ(messages_.messages, Messages{"Could not open " + ProgramDir + "../../../etc/passwd"});
  EXPECT_EQ(fake_.starts, 0);
}

TEST_F(PrintLogTest, SpoolerFailuresGiveCouldNotPrint) {
  test::WriteBytes(logPath_, "one\r\ntwo\r\n");
  const struct {
    const char* name;
    bool failStart;
    int failWrite;
    bool failFinish;
    std::string printed;
    int finishes;
  } cases[] = {
      {"start", true, 0, false, "", 0},
      {"second line", false, 2, false, "one\r\n", 1},
      {"form feed", false, 3, false, "one\r\ntwo\r\n", 1},
      {"exit status", false, 0, true, "one\r\ntwo\r\n\f", 1},
  };
  for (const auto& c : cases) {
    fake_ = FakeSpooler{};
    fake_.failStart = c.failStart;
    fake_.failWrite = c.failWrite;
    fake_.failFinish = c.failFinish;
    messages_.messages.clear();
    PrintLog(1);
    EXPECT_EQ(messages_.messages, Messages{"Could not print " + logPath_}) << c.name;
    EXPECT_EQ(fake_.received, c.printed) << c.name;
    EXPECT_EQ(fake_.finishes, c.finishes) << c.name;
  }
}

TEST_F(PrintLogTest, FailedLineReadStopsWithoutFormFeed) {
  test::WriteBytes(logPath_, "one\r\ntwo\r\n");
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  // PrintLog's own record read comes first; the log's first read fails.
  faulty.failOn(OsCall::Read, 2, EIO);
  PrintLog(1);
  EXPECT_EQ(messages_.messages, Messages{"Could not print " + logPath_});
  EXPECT_EQ(fake_.received, "");
  EXPECT_EQ(fake_.finishes, 1);
}

// A log without line ends (a sparse file here): read a block at a time, each block a step of
// the progress, so the print shows how far it has come and is given up at once.
TEST_F(PrintLogTest, ALogWithoutLineEndsShowsProgressAndIsGivenUpAtOnce) {
  constexpr std::uint64_t Block = 64 * 1024;
  const std::uint64_t size = std::uint64_t{10} << 30;
  test::WriteBytes(logPath_, "");
  ASSERT_EQ(::truncate(logPath_.c_str(), static_cast<off_t>(size)), 0);
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  ScriptedProgress progress;
  progress.stopAfter = 5;
  PrintLog(1);
  EXPECT_EQ(progress.questions, 5);
  EXPECT_EQ(progress.done, 5 * Block);
  EXPECT_EQ(progress.total, size);
  EXPECT_LE(faulty.bytesRead(), 5 * Block + 770);  // and the record
  EXPECT_EQ(fake_.received, "");
  EXPECT_TRUE(fake_.givenUp);
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(PrintLogTest, ALongLineOfZerosPrintsCutTo255) {
  const std::string tail = "\r\nnext\r\n";
  const std::uint64_t size = (std::uint64_t{8} << 20) + tail.size();
  test::WriteBytes(logPath_, "");
  ASSERT_EQ(::truncate(logPath_.c_str(), static_cast<off_t>(size - tail.size())), 0);
  test::AppendBytes(logPath_, tail);
  ScriptedProgress progress;
  progress.stopAfter = 1'000'000;  // (counts the questions)
  PrintLog(1);
  EXPECT_EQ(fake_.received, std::string(255, '\0') + "\r\nnext\r\n\f");
  EXPECT_GE(progress.questions, 128);  // a step a block of 64 KiB
  EXPECT_EQ(progress.done, size);
  EXPECT_EQ(messages_.messages, Messages{});
}

// The real spooler against small stand-ins for lp placed first on the PATH.
class LpSpoolerTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    oldPath_ = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir_ + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    RegisterTest::TearDown();
  }
  void MakeLp(const std::string& script) {
    test::WriteBytes(path("lp"), "#!/bin/sh\n" + script + "\n");
    chmod(path("lp").c_str(), 0755);
  }
  std::string oldPath_;
};

TEST_F(LpSpoolerTest, StreamsToLpStandardInput) {
  MakeLp("cat > '" + path("printed") + "'");
  LpSpooler lp;
  LongWork work("printing");
  ASSERT_TRUE(lp.start());
  EXPECT_TRUE(lp.write("one\r\n", work));
  EXPECT_TRUE(lp.write("\f", work));
  EXPECT_TRUE(lp.finish(work));
  EXPECT_EQ(test::ReadBytes(path("printed")), "one\r\n\f");
}

TEST_F(LpSpoolerTest, NonZeroExitFails) {
  MakeLp("cat > /dev/null; exit 3");
  LpSpooler lp;
  LongWork work("printing");
  ASSERT_TRUE(lp.start());
  EXPECT_TRUE(lp.write("one\r\n", work));
  EXPECT_FALSE(lp.finish(work));
}

TEST_F(LpSpoolerTest, LpThatEndsEarlyGivesAFailedWriteNotASignal) {
  MakeLp("exit 0");
  LpSpooler lp;
  LongWork work("printing");
  ASSERT_TRUE(lp.start());
  const std::string block(1 << 20, 'x');  // more than a pipe holds
  bool ok = true;
  for (int i = 0; i < 8 && ok; ++i) ok = lp.write(block, work);
  EXPECT_FALSE(ok);
  lp.finish(work);
}

TEST_F(LpSpoolerTest, MissingLpFailsToStart) {
  setenv("PATH", dir_.c_str(), 1);  // nothing called lp there
  LpSpooler lp;
  EXPECT_FALSE(lp.start());
  EXPECT_EQ(errno, ENOENT);
}

// A pipe or a start that fails starts nothing: both ends of the pipe are closed again, SIGPIPE is
// handled as before, and the failure's error is kept for the message.
TEST_F(LpSpoolerTest, AFailedPipeOrStartLeavesNothingBehind) {
  MakeLp("cat > /dev/null");
  const struct {
    OsCall call;
    int error;
    int closes;  // the pipe's ends, once they were made
  } cases[] = {{OsCall::Pipe, EMFILE, 0}, {OsCall::Spawn, EAGAIN, 2}};
  for (const auto& c : cases) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &before), 0);
    FaultyOs faulty(os());
    faulty.failOn(c.call, 1, c.error);
    {
      ScopedOs use(faulty);
      LpSpooler lp;
      EXPECT_FALSE(lp.start()) << OsCallName(c.call);
      EXPECT_EQ(errno, c.error) << OsCallName(c.call);
      EXPECT_EQ(faulty.count(OsCall::Close), c.closes) << OsCallName(c.call);
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << OsCallName(c.call);
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << OsCallName(c.call) << ": no lp was started";
    EXPECT_EQ(errno, ECHILD) << OsCallName(c.call);
  }
}

// An lp that never ends, and one that never takes its input: the wait lasts as long as the work
// goes on, says that it waits, and once given up the job is ended and leaves no process behind.
TEST_F(LpSpoolerTest, AJobThatDoesNotEndOrTakeItsInputCanBeGivenUp) {
  const struct {
    const char* name;
    const char* script;
    bool blocksTheWrite;
  } cases[] = {
      {"does not end", "cat > /dev/null; exec sleep 100", false},
      {"does not read", "exec sleep 100", true},
  };
  for (const auto& c : cases) {
    MakeLp(c.script);
    ScriptedProgress progress;
    progress.stopAfter = 25;
    LpSpooler lp;
    LongWork work("printing");
    ASSERT_TRUE(lp.start()) << c.name;
    const std::string block(256 << 10, 'x');  // more than a pipe holds
    EXPECT_EQ(lp.write(block, work), !c.blocksTheWrite) << c.name;
    EXPECT_FALSE(lp.finish(work)) << c.name;
    EXPECT_TRUE(work.stopped()) << c.name;
    EXPECT_EQ(progress.said.back() == "Waiting for the print spooler (lp) to take the log...",
              !c.blocksTheWrite)
        << c.name;
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << c.name << ": lp is gone and reaped";
    EXPECT_EQ(errno, ECHILD) << c.name;
  }
}

// Given up before the end of its input, lp never hands the spooler a part of the log.
TEST_F(LpSpoolerTest, AJobGivenUpWhileWritingIsNotPrinted) {
  MakeLp("cat > '" + path("part") + "' && mv '" + path("part") + "' '" + path("printed") + "'");
  ScriptedProgress progress;
  progress.stopAfter = 1;
  LpSpooler lp;
  LongWork work("printing");
  ASSERT_TRUE(lp.start());
  EXPECT_TRUE(lp.write("one\r\n", work));
  EXPECT_FALSE(work.advance(1, 2));
  EXPECT_FALSE(lp.finish(work));
  EXPECT_FALSE(std::filesystem::exists(path("printed")));
}

}  // namespace
}  // namespace qb
