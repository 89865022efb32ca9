// Reports in a real terminal: the stock list and this month's movements in their windows, from
// the Reports menu, and the movements printed through a stand-in spooler in a page of 66 lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/program_test.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

using qb::test::MakeRecord;

class ReportsE2E : public ProgramTest {
 protected:
  void SetUp() override {
    // Stapler: 4 out today; Toner: a balance and a line written by hand.
    writeRegister(
        {MakeRecord("AAAAAAA1.LOG", "Stapler", 6), MakeRecord("AAAAAAA2.LOG", "Toner", 2)});
    folder.write("AAAAAAA1.LOG", NewLog("Stapler", 10, "05/03/2024") +
                                     LogLine(Today(), "Office 2", 0, 4, 6) + "\r\n");
    folder.write("AAAAAAA2.LOG", NewLog("Toner", 2, "05/03/2024") + "counted: right\r\n");
    folder.fakeSpooler("cat >> \"$(dirname \"$0\")/../printed\"\n");
    start("PATH=\"$PWD/bin:$PATH\" ./quelbrix");
  }
};

// The movements' lines: Stapler 10 at the start, 4 out, 6 at the end in one movement; Toner 2
// all along.
const std::string StaplerLine =
    "Stapler" + std::string(30, ' ') + "10          0          4        6      1";
const std::string TonerLine =
    "Toner" + std::string(33, ' ') + "2          0          0        2      0";

TEST_F(ReportsE2E, TheReportsShowInTheirWindowsAndPrint) {
  choose("M-p", "s", "In which order");
  tmux->keys("Enter");
  expect("Total of 2 items" + std::string(21, ' ') + "8");
  EXPECT_TRUE(tmux->waitForText("Stock list")) << tmux->screen();
  tmux->keys("M-F3");
  gone("Total of 2 items");

  // This month's movements, the period as the dialog gives it.
  choose("M-p", "m", "Dates as DD/MM/YYYY");
  tmux->keys("Enter");
  expect(StaplerLine);
  EXPECT_TRUE(tmux->waitForText(TonerLine)) << tmux->screen();
  EXPECT_TRUE(tmux->waitForText("1 line of 1 log was skipped")) << tmux->screen();
  EXPECT_TRUE(tmux->waitForText("Movements 01/" + Today().substr(3) + " to ")) << tmux->screen();
  tmux->keys("M-F3");
  gone(StaplerLine);

  // Printed: one page of 66 lines, then the form feed.
  choose("M-p", "o", "Dates as DD/MM/YYYY");
  tmux->keys("Enter");
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) {
    return folder.read("printed").find('\f') != std::string::npos;
  })) << folder.read("printed");
  const std::string printed = folder.read("printed");
  EXPECT_TRUE(printed.starts_with("Movements" + std::string(53, ' ') + "Printed " + Today() +
                                  "\r\n01/" + Today().substr(3) + " to "))
      << printed;
  EXPECT_NE(printed.find("\r\n" + StaplerLine + "\r\n"), std::string::npos) << printed;
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 66) << printed;
  EXPECT_TRUE(printed.ends_with(std::string(34, ' ') + "Page 1 of 1\r\n\f")) << printed;
  quit();
}

}  // namespace
}  // namespace e2e
