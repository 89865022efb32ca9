// Logs that are not regular files of the folder: a FIFO without a writer, a link to /dev/zero and
// a link to a file elsewhere. Writing and printing refuse them at once with their own messages,
// and nothing outside the folder is read, written or cut.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "logs/print_log.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using test::MakeRecord;
using Messages = std::vector<std::string>;

class NoSpooler : public Spooler {
 public:
  bool start() override {
    ++starts;
    return true;
  }
  bool write(std::string_view, LongWork&) override { return true; }
  bool finish(LongWork&) override { return true; }
  int starts = 0;
};

class SpecialLogTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    MakeRegister({MakeRecord("ABCDEFGH.LOG", "Pen", 10)});
    log_ = path("ABCDEFGH.LOG");
    // Outside the program folder, with a Ctrl+Z that an append would cut at.
    outside_ = dir_ + ".outside";
    test::WriteBytes(outside_, "keep\r\n\x1A and what follows");
    setSpooler(&spooler_);
  }
  void TearDown() override {
    setSpooler(nullptr);
    fs::remove(outside_);
    RegisterTest::TearDown();
  }
  // Makes the item's log one of the special kinds.
  void Make(const std::string& kind) {
    fs::remove(log_);
    if (kind == "fifo") {
      ASSERT_EQ(::mkfifo(log_.c_str(), 0644), 0);
    } else if (kind == "zero") {
      fs::create_symlink("/dev/zero", log_);
    } else {
      fs::create_symlink(outside_, log_);
    }
  }

  std::string log_, outside_;
  NoSpooler spooler_;
  RecordingReporter messages_;
};

TEST_F(SpecialLogTest, WritingAndPrintingRefuseAtOnce) {
  for (const std::string kind : {"fifo", "zero", "outside"}) {
    Make(kind);
    messages_.messages.clear();
    MovementEntry = {3, "Sent", "05/03/2024", 7};
    AppendMovement(1, MovementEntry, Direction::Out);
    PrintLog(1);
    EXPECT_EQ(messages_.messages, (Messages{"Could not access log file", "Could not open " + log_}))
        << kind;
    EXPECT_EQ(spooler_.starts, 0) << kind;
    EXPECT_EQ(test::ReadBytes(outside_), "keep\r\n\x1A and what follows") << kind;
  }
  EXPECT_TRUE(fs::is_symlink(log_)) << "the link itself is left as it was";
}

}  // namespace
}  // namespace qb
