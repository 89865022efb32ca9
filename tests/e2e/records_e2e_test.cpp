// Goods in and out, the log window, printing and the About box, in a real terminal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_test.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

using qb::test::MakeRecord;
using qb::test::RegisterBytes;

// One item, Stapler, 10 on hand, with its log; a stand-in for the print spooler first on the
// program's PATH keeps what it is sent in `printed`.
class RecordsE2E : public ProgramTest {
 protected:
  void SetUp() override {
    writeRegister({stapler_});
    folder.fakeSpooler("cat >> \"$(dirname \"$0\")/../printed\"\n");
    start("PATH=\"$PWD/bin:$PATH\" ./quelbrix");
  }
  // F2 or F3 on the only item: types the quantity and the remark.
  void movement(const std::string& key, const std::string& quantity, const std::string& remark) {
    tmux->keys(key);
    expect("Stationery List");
    tmux->keys("Enter");
    expect("Remark");
    tmux->text(quantity);
    tmux->keys("Tab");
    tmux->text(remark);
    tmux->keys("Enter");
    gone("Remark");
  }
  // Record, View Log on the only item.
  void viewLog() {
    choose("M-r", "v", "Stationery List");
    tmux->keys("Enter");
    expect("Balance");
  }
  bool rowStartsWith(int y, const std::string& text) const {
    return tmux->waitFor([&](const std::string&) {
      const auto rows = tmux->rows();
      return static_cast<int>(rows.size()) > y && rows[y].rfind(text, 0) == 0;
    });
  }

  const qb::StockRecord stapler_ = MakeRecord("AAAAAAA1.LOG", "Stapler", 10);
  const std::string log_ = NewLog("Stapler", 10, "05/03/2024");
};

TEST_F(RecordsE2E, InAndOutChangeTheQuantityAndLogTheMovement) {
  movement("F2", "5", "Delivery");
  movement("F3", "20", "Office");
  quit();
  qb::StockRecord after = stapler_;
  after.Quantity = -5;
  EXPECT_EQ(folder.read("QUELBX.DAT"), RegisterBytes({after}));
  EXPECT_EQ(folder.read("AAAAAAA1.LOG"), log_ + LogLine(Today(), "Delivery", 5, 0, 15) + "\r\n" +
                                             LogLine(Today(), "Office", 0, 20, -5) + "\r\n");
}

TEST_F(RecordsE2E, ACorrectionBooksTheOppositeAndTheLogWindowShowsBothLines) {
  movement("F3", "50", "typed for 5");
  choose("M-r", "e", "Stationery List");
  tmux->keys("Enter");
  expect("Correct a Booking");
  tmux->keys("Enter");
  expect("booking In 50?");
  tmux->keys("Enter");
  gone("Correct a Booking");
  const std::string remark = "Correction of " + Today() + " Out 50";
  viewLog();
  expect(Today() + "    typed for 5");
  expect(Today() + "    " + remark);
  quit();
  EXPECT_EQ(folder.read("QUELBX.DAT"), qb::test::RegisterBytes({stapler_}));
  EXPECT_EQ(folder.read("AAAAAAA1.LOG"), log_ + LogLine(Today(), "typed for 5", 0, 50, -40) +
                                             "\r\n" + LogLine(Today(), remark, 50, 0, 10) + "\r\n");
}

TEST_F(RecordsE2E, TheLogWindowFillsTheDesktopAndZoomsToItsOwnSize) {
  viewLog();
  // 80 x 23 below the menu bar, active (a double frame).
  auto rows = tmux->rows();
  EXPECT_EQ(rows[1].rfind("╔", 0), 0u) << tmux->screen();
  EXPECT_EQ(rows[23].rfind("╚", 0), 0u) << tmux->screen();
  EXPECT_NE(tmux->screen().find("05/03/2024    Stapler"), std::string::npos) << tmux->screen();
  // F5: 72 x 15 at desktop column 4, row 4 (screen row 5).
  tmux->keys("F5");
  ASSERT_TRUE(tmux->waitFor([](const std::string& s) {
    return s.find("░░░░╔") != std::string::npos;
  })) << tmux->screen();
  rows = tmux->rows();
  EXPECT_EQ(CellColumn(rows[5], "╔"), 4) << tmux->screen();
  quit();
}

TEST_F(RecordsE2E, EndShowsTheEndsOfTheLongestLineAndHomeTheirStarts) {
  viewLog();
  tmux->keys("F5");
  ASSERT_TRUE(tmux->waitFor([](const std::string& s) {
    return s.find("░░░░╔") != std::string::npos;
  })) << tmux->screen();
  // The longest line has 75 characters in a 70-column viewer: End shows its last five.
  expect("05/03/2024");
  tmux->keys("End");
  gone("05/03/2024");
  expect("║/2024    Stapler");
  tmux->keys("Home");
  expect("05/03/2024    Stapler");
  quit();
}

TEST_F(RecordsE2E, ASecondWindowOnTheLogAndF6BetweenThem) {
  viewLog();
  tmux->keys("F5");
  ASSERT_TRUE(rowStartsWith(5, "░░░░╔")) << tmux->screen();
  viewLog();
  // The new window fills the desktop and is the active one (double frame on row 1).
  ASSERT_TRUE(rowStartsWith(1, "╔")) << tmux->screen();
  tmux->keys("F6");
  // The first window comes to the front; the full one behind it is drawn inactive.
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) {
    const auto r = tmux->rows();
    return r[1].rfind("┌", 0) == 0 && r[5].find("╔") != std::string::npos;
  })) << tmux->screen();
  // Alt+F3 closes the active window, then the other.
  tmux->keys("M-F3");
  ASSERT_TRUE(rowStartsWith(1, "╔")) << tmux->screen();
  tmux->keys("M-F3");
  gone("Balance");
  quit();
}

TEST_F(RecordsE2E, PrintLogSendsTheLogAndAFormFeed) {
  choose("M-r", "p", "Stationery List");
  tmux->keys("Enter");
  gone("Stationery List");
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) {
    return folder.read("printed").size() == log_.size() + 1;
  })) << folder.read("printed");
  EXPECT_EQ(folder.read("printed"), log_ + "\f");
  quit();
}

TEST_F(RecordsE2E, CtrlPInF9sListPrintsTheFocusedItemsLogAndTheListComesBack) {
  tmux->keys("F9");
  expect("<Ctrl+P> Print");
  tmux->keys("C-p");
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) {
    return folder.read("printed").size() == log_.size() + 1;
  })) << folder.read("printed");
  EXPECT_EQ(folder.read("printed"), log_ + "\f");
  expect("<Ctrl+P> Print");
  tmux->keys("Escape");
  gone("Stationery List");
  quit();
}

TEST_F(RecordsE2E, AboutCountsTheItems) {
  tmux->keys("F1");
  expect("Version 1.20");
  expect("Total: 1 item(s)");
  expect("Size: 1540 byte(s)");
  tmux->keys("Enter");
  gone("Version 1.20");
  quit();
}

class PrintFailureE2E : public ProgramTest {};

TEST_F(PrintFailureE2E, ASpoolerThatFailsGivesCouldNotPrint) {
  writeRegister({MakeRecord("AAAAAAA1.LOG", "Glue", 0)});
  folder.fakeSpooler("cat >/dev/null\nexit 1\n");
  start("PATH=\"$PWD/bin:$PATH\" ./quelbrix");
  choose("M-r", "p", "Stationery List");
  tmux->keys("Enter");
  expect("Could not print");
  tmux->keys("Enter");
  gone("Could not print");
  quit();
}

}  // namespace
}  // namespace e2e
