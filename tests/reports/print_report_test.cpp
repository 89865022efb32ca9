// Printing a report: the lines with CR LF and a closing form feed, each failure with its own
// message and no form feed after it, and a job given up reported as nothing.

#include "reports/print_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "logs/print_log.h"
#include "support/recording_reporter.h"
#include "support/scripted_progress.h"

namespace qb {
namespace {

using Messages = std::vector<std::string>;

// Checks PrintReport against an in-memory Spooler that collects the bytes it is given and can be
// told to refuse the start, the nth write or the finish. Each test installs its fake with
// setSpooler, creates a RecordingReporter before the call, and puts nullptr back while the fake is
// still alive. The bytes received, the messages and, in the table of cases, the number of finishes
// are then compared.
class FakeSpooler : public Spooler {
 public:
  bool start() override {
    // errno carries the reason: ENOENT leads to the message about a missing spooler, EIO to the
    // general one.
    if (startError != 0) errno = startError;
    return startError == 0;
  }
  bool write(std::string_view bytes, LongWork&) override {
    // Counted before the comparison, so failWrite is 1-based and its default 0 matches no write.
    if (++writes == failWrite) return false;
    received += bytes;
    return true;
  }
  bool finish(LongWork& work) override {
    ++finishes;
    return !failFinish && !work.stopped();
  }
  std::string received;
  int writes = 0, finishes = 0, failWrite = 0, startError = 0;
  bool failFinish = false;
};

TEST(PrintReport, PrintsTheLinesOrSaysWhyNot) {
  const std::vector<std::string> lines = {"Heading", "", "a line"};
  // The empty line still gets its CR LF. The three lines are three writes and the form feed is the
  // fourth, so failWrite 4 hits it alone.
  const std::string all = "Heading\r\n\r\na line\r\n\f";
  const std::string noSpooler = "No print spooler (lp) was found. Could not print the list";
  const std::string failed = "Could not print the list";
  struct Case {
    const char* name;
    int startError, failWrite;
    bool failFinish;
    bool printed;
    std::string received;
    Messages messages;
    // 0 when the start failed; a job that started is finished once even after a failed write.
    int finishes;
  } const cases[] = {
      {"printed", 0, 0, false, true, all, {}, 1},
      {"no spooler", ENOENT, 0, false, false, "", {noSpooler}, 0},
      {"spooler does not start", EIO, 0, false, false, "", {failed}, 0},
      {"second line fails: no form feed", 0, 2, false, false, "Heading\r\n", {failed}, 1},
      {"the form feed fails", 0, 4, false, false, "Heading\r\n\r\na line\r\n", {failed}, 1},
      {"the job fails", 0, 0, true, false, all, {failed}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSpooler fake;
    fake.startError = c.startError;
    fake.failWrite = c.failWrite;
    fake.failFinish = c.failFinish;
    setSpooler(&fake);
    const RecordingReporter messages;
    EXPECT_EQ(PrintReport("the list", lines), c.printed);
    setSpooler(nullptr);
    EXPECT_EQ(fake.received, c.received);
    EXPECT_EQ(messages.messages, c.messages);
    EXPECT_EQ(fake.finishes, c.finishes);
  }
}

TEST(PrintReport, AJobGivenUpPrintsNothingAndSaysNothing) {
  FakeSpooler fake;
  setSpooler(&fake);
  ScriptedProgress progress;
  progress.stopAfter = 1;
  const RecordingReporter messages;
  EXPECT_FALSE(PrintReport("the list", {"one", "two"}));
  setSpooler(nullptr);
  EXPECT_EQ(progress.said, std::vector<std::string>{"Printing the list"});
  // Lines may have arrived before the stop; only the form feed is ruled out.
  EXPECT_EQ(fake.received.find('\f'), std::string::npos);
  EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace qb
