// Goods in and out, the log window, printing and the About box, in a real terminal.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "e2e/program_folder.h"
#include "support/record_builder.h"
#include "support/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

int quantityOf(const std::string& dat, int n) {
  return qb::test::RecordAt(dat, static_cast<std::size_t>(n)).Quantity;
}

std::string logNameOf(const std::string& dat, int n) {
  return qb::test::RecordAt(dat, static_cast<std::size_t>(n)).LogName.get();
}

std::string today() {
  std::time_t t = std::time(nullptr);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d/%m/%Y", std::localtime(&t));
  return buf;
}

std::string right(int v) {
  std::string s = std::to_string(v);
  return std::string(8 - s.size(), ' ') + s;
}

std::string movementLine(const std::string& remark, int in, int out, int balance) {
  std::string r = remark + std::string(25 - remark.size(), ' ');
  return today() + "    " + r + "    " + (in ? right(in) : std::string(8, ' ')) + "    " +
         (out ? right(out) : std::string(8, ' ')) + "    " + right(balance);
}

// The program in a fresh folder, with a stand-in for the print spooler first on its PATH
// that keeps what it is sent.
class RecordsE2E : public ::testing::Test {
 protected:
  RecordsE2E() : tmux(prepare(folder).path(), "PATH=\"$PWD/bin:$PATH\" ./quelbrix") {}
  static ProgramFolder& prepare(ProgramFolder& f) {
    f.copyShippedPalette();
    f.fakeSpooler("cat >> \"$(dirname \"$0\")/../printed\"\n");
    return f;
  }
  void expectScreen(const std::string& text) {
    ASSERT_TRUE(tmux.waitForText(text)) << "waiting for \"" << text << "\"\n" << tmux.screen();
  }
  void waitGone(const std::string& text) {
    ASSERT_TRUE(tmux.waitForGone(text)) << "waiting for \"" << text << "\" to go\n"
                                        << tmux.screen();
  }
  void movement(const std::string& key, const std::string& quantity, const std::string& remark) {
    tmux.keys(key);
    expectScreen("Stationery List");
    tmux.keys("Enter");
    expectScreen("Remark");
    tmux.text(quantity);
    tmux.keys("Tab");
    tmux.text(remark);
    tmux.keys("Enter");
    waitGone("Remark");
  }
  ProgramFolder folder;
  TmuxSession tmux;
};

TEST_F(RecordsE2E, InOutViewPrintAndAbout) {
  expectScreen("Quelbrix");
  tmux.keys("M-s");
  expectScreen("Add...");
  tmux.keys("a");
  expectScreen("Press <Tab> for next field");
  tmux.text("Stapler");
  tmux.keys("Tab");
  tmux.text("10");
  tmux.keys("Enter");
  waitGone("Press <Tab> for next field");

  movement("F2", "5", "Delivery");
  std::string dat = folder.read("QUELBX.DAT");
  EXPECT_EQ(quantityOf(dat, 1), 15);
  movement("F3", "20", "Office");
  dat = folder.read("QUELBX.DAT");
  EXPECT_EQ(quantityOf(dat, 1), -5);
  std::string logName = logNameOf(dat, 1);
  std::string log = folder.read(logName);
  std::string tail =
      movementLine("Delivery", 5, 0, 15) + "\r\n" + movementLine("Office", 0, 20, -5) + "\r\n";
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);

  // View Log: the window fills the desktop, 80 x 23 below the menu bar.
  tmux.keys("M-r");
  expectScreen("View Log...");
  tmux.keys("v");
  expectScreen("Stationery List");
  tmux.keys("Enter");
  expectScreen("Balance");
  auto rows = tmux.rows();
  EXPECT_EQ(rows[1].substr(0, 3), "╔");
  EXPECT_EQ(rows[23].substr(0, 3), "╚");
  EXPECT_NE(tmux.screen().find("Delivery"), std::string::npos);
  // F5: 72 x 15 at desktop column 4, row 4 (screen row 5).
  tmux.keys("F5");
  ASSERT_TRUE(tmux.waitFor([](const std::string& s) {
    return s.find("░░░░╔") != std::string::npos;
  })) << tmux.screen();
  rows = tmux.rows();
  EXPECT_EQ(rows[5].find("╔"), 4 * std::string("░").size()) << tmux.screen();
  // The longest line has 75 characters in a 70-column viewer: End shows its last five.
  std::string firstDate = today();
  EXPECT_NE(rows[10].find(firstDate), std::string::npos) << tmux.screen();
  tmux.keys("End");
  ASSERT_TRUE(tmux.waitFor([&](const std::string& s) {
    return s.find(firstDate) == std::string::npos;
  })) << tmux.screen();
  EXPECT_NE(tmux.screen().find(firstDate.substr(5)), std::string::npos) << tmux.screen();
  tmux.keys("Home");
  expectScreen(firstDate);

  // A second window on the same log; F6 goes back to the first.
  tmux.keys("M-r");
  expectScreen("View Log...");
  tmux.keys("v");
  expectScreen("Stationery List");
  tmux.keys("Enter");
  // The new window fills the desktop and is the active one (double frame on row 1).
  ASSERT_TRUE(tmux.waitFor([&](const std::string&) { return tmux.rows()[1].rfind("╔", 0) == 0; }))
      << tmux.screen();
  tmux.keys("F6");
  // The first window comes to the front; the zoomed one behind it is drawn inactive.
  ASSERT_TRUE(tmux.waitFor([&](const std::string&) {
    auto r = tmux.rows();
    return r[1].rfind("┌", 0) == 0 && r[5].find("╔") != std::string::npos;
  })) << tmux.screen();
  tmux.keys("M-F3");
  tmux.keys("M-F3");
  ASSERT_TRUE(tmux.waitForGone("Balance")) << tmux.screen();

  // Print Log sends the log's bytes and a form feed.
  tmux.keys("M-r");
  expectScreen("Print Log...");
  tmux.keys("p");
  expectScreen("Stationery List");
  tmux.keys("Enter");
  waitGone("Stationery List");
  ASSERT_TRUE(tmux.waitFor([&](const std::string&) {
    return folder.read("printed").size() == log.size() + 1;
  })) << folder.read("printed");
  EXPECT_EQ(folder.read("printed"), log + "\f");

  // About: one item in a register of two records.
  tmux.keys("F1");
  expectScreen("Total: 1 item(s)");
  expectScreen("Size: 1540 byte(s)");
  expectScreen("Version 1.20");
  tmux.keys("Enter");
  waitGone("Version 1.20");

  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
  EXPECT_EQ(tmux.modes(), "0 0");
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

TEST(PrintFailureE2E, ASpoolerThatFailsGivesCouldNotPrint) {
  ProgramFolder folder;
  folder.copyShippedPalette();
  folder.fakeSpooler("cat >/dev/null\nexit 1\n");
  TmuxSession tmux(folder.path(), "PATH=\"$PWD/bin:$PATH\" ./quelbrix");
  ASSERT_TRUE(tmux.waitForText("Quelbrix"));
  tmux.keys("M-s");
  ASSERT_TRUE(tmux.waitForText("Add..."));
  tmux.keys("a");
  ASSERT_TRUE(tmux.waitForText("Press <Tab>"));
  tmux.text("Glue");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForGone("Press <Tab>"));
  tmux.keys("M-r");
  ASSERT_TRUE(tmux.waitForText("Print Log..."));
  tmux.keys("p");
  ASSERT_TRUE(tmux.waitForText("Stationery List"));
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForText("Could not print")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForGone("Could not print"));
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
}

}  // namespace
}  // namespace e2e
