// An open log window follows its log while another program changes it: lines appended show,
// a log cut short is read again, a log removed leaves the window as it was, without a message.
// And the program's own movement shows in the open window at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/program_test.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

using qb::test::MakeRecord;

class LogFollowE2E : public ProgramTest {
 protected:
  void SetUp() override {
    writeRegister(
        {MakeRecord("AAAAAAA1.LOG", "Stapler", 10), MakeRecord("AAAAAAA2.LOG", "Paper", 5)});
    start();
  }
  // Record, View Log on the item the find line finds.
  void viewLog(const std::string& find) {
    choose("M-r", "v", "Stationery List");
    pick(find);
    expect("Balance");
  }
  void appendTo(const std::string& log, const std::string& line) const {
    qb::test::AppendBytes(folder.file(log), line + "\r\n");
  }
};

TEST_F(LogFollowE2E, ALogGrownOrCutShortUnderTheWindow) {
  viewLog("Stapler");
  appendTo("AAAAAAA1.LOG", LogLine("06/03/2024", "Grown outside", 4, 0, 14));
  expect("Grown outside");
  // Cut back to its header and a line of its own: read again from the start.
  folder.write("AAAAAAA1.LOG", NewLog("Stapler", 10, "05/03/2024") +
                                   LogLine("07/03/2024", "Cut short", 0, 1, 9) + "\r\n");
  expect("Cut short");
  gone("Grown outside");
  quit();
}

TEST_F(LogFollowE2E, ALogRemovedUnderTheWindowLeavesItAsItWas) {
  viewLog("Stapler");
  viewLog("Paper");  // on top, over the first window
  std::filesystem::remove(folder.file("AAAAAAA1.LOG"));
  // Two changes of the other log, each seen at a look of its own: half a second or more has
  // passed, so the first window has looked at its log too.
  appendTo("AAAAAAA2.LOG", LogLine("06/03/2024", "First look", 1, 0, 6));
  expect("First look");
  appendTo("AAAAAAA2.LOG", LogLine("06/03/2024", "Second look", 1, 0, 7));
  expect("Second look");
  tmux->keys("F6");
  expect("05/03/2024    Stapler");
  const std::string screen = tmux->screen();
  EXPECT_EQ(screen.find("Error"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Cannot"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("First look"), std::string::npos) << screen;
  quit();
}

TEST_F(LogFollowE2E, TheProgramsOwnMovementShowsInTheOpenWindow) {
  viewLog("Stapler");
  tmux->keys("F2");
  expect("Stationery List");
  pick("Stapler");
  expect("Remark");
  tmux->text("7");
  tmux->keys("Tab");
  tmux->text("Booked here");
  tmux->keys("Enter");
  gone("Remark");
  expect("Booked here");
  quit();
}

}  // namespace
}  // namespace e2e
