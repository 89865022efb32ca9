// The register through the Stationery menu: Add, View with the find line, Edit, Remove,
// with the register and the logs checked byte for byte.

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

using qb::test::RecordAt;

std::string today() {
  std::time_t t = std::time(nullptr);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d/%m/%Y", std::localtime(&t));
  return buf;
}

std::string pad(std::string s, size_t w) {
  if (s.size() < w) s.append(w - s.size(), ' ');
  return s;
}
std::string right(int v, size_t w) {
  std::string s = std::to_string(v);
  return std::string(w > s.size() ? w - s.size() : 0, ' ') + s;
}

// The log of a freshly added item: header and its first line, byte for byte.
std::string expectedNewLog(const std::string& description, int quantity) {
  std::string title = description;
  int n = (75 - static_cast<int>(description.size())) / 2 - 1;
  if (static_cast<int>(description.size()) < 75 && n >= 1) title = std::string(n, ' ') + title;
  std::string heading = pad("Date", 10) + "    " + pad("Description", 25) + std::string(10, ' ') +
                        "In" + std::string(9, ' ') + "Out" + std::string(5, ' ') + "Balance";
  std::string line = today() + "    " + pad(description, 25) + "    " + right(quantity, 8) +
                     "    " + std::string(8, ' ') + "    " + right(quantity, 8);
  return title + "\r\n\r\n" + heading + "\r\n" + std::string(75, '-') + "\r\n" + line + "\r\n";
}

class RegisterE2E : public ::testing::Test {
 protected:
  RegisterE2E() : tmux(withPalette(folder).path(), "./quelbrix") {}
  static ProgramFolder& withPalette(ProgramFolder& f) {
    f.copyShippedPalette();
    return f;
  }
  void expectScreen(const std::string& text) {
    ASSERT_TRUE(tmux.waitForText(text)) << "waiting for \"" << text << "\"\n" << tmux.screen();
  }
  void add(const std::string& description, const std::string& quantity) {
    tmux.keys("M-s");
    expectScreen("Add...");
    tmux.keys("a");
    expectScreen("Press <Tab> for next field");
    tmux.text(description);
    tmux.keys("Tab");
    tmux.text(quantity);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitForGone("Press <Tab> for next field")) << tmux.screen();
  }
  // Opens the picker through a Stationery menu item and types `find`.
  void pick(char item, const std::string& find) {
    tmux.keys("M-s");
    expectScreen("Add...");
    tmux.keys(std::string(1, item));
    expectScreen("Stationery List");
    // Tab takes the focus from the list to the find line.
    tmux.keys("Tab");
    if (!find.empty()) tmux.text(find);
  }

  ProgramFolder folder;
  TmuxSession tmux;
};

TEST_F(RegisterE2E, AddListFindEditAndRemove) {
  ASSERT_TRUE(tmux.waitForText("Quelbrix"));
  add("Pencil", "12");
  add("Paper", "500");
  add("Pen", "3");
  add("eraser", "7");

  std::string dat = folder.read("QUELBX.DAT");
  ASSERT_EQ(dat.size(), 5u * 770);
  const char* names[] = {"Pencil", "Paper", "Pen", "eraser"};
  int quantities[] = {12, 500, 3, 7};
  std::vector<std::string> logs;
  for (int i = 1; i <= 4; ++i) {
    const qb::StockRecord r = RecordAt(dat, i);
    const std::string logName = r.LogName.get();
    EXPECT_EQ(r.Description.get(), names[i - 1]);
    EXPECT_EQ(r.Quantity, quantities[i - 1]);
    EXPECT_EQ(r.DateAdded.get(), today());
    ASSERT_EQ(logName.size(), 12u);
    EXPECT_EQ(logName.substr(8), ".LOG");
    for (char c : logName.substr(0, 8)) EXPECT_TRUE(isdigit(c) || (c >= 'A' && c <= 'Z'));
    EXPECT_EQ(folder.read(logName), expectedNewLog(names[i - 1], quantities[i - 1]));
    logs.push_back(logName);
  }

  // F9 lists Paper, Pen, Pencil, eraser.
  tmux.keys("F9");
  expectScreen("Stationery List");
  {
    auto rows = tmux.rows();
    std::vector<std::string> listed;
    for (auto& row : rows)
      for (const char* n : names)
        if (row.find(std::string(" ") + n + " ") != std::string::npos &&
            row.find("Description") == std::string::npos)
          listed.push_back(n);
    EXPECT_EQ(listed, (std::vector<std::string>{"Paper", "Pen", "Pencil", "eraser"}))
        << tmux.screen();
  }
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitForGone("Stationery List"));

  // The find: "Pen" lands on Pen, "Pens" on eraser, Backspace back on Pen. The item
  // dialog of Edit tells which item was chosen.
  struct Case {
    std::string typed;
    const char* backspace;
    std::string shown;
    std::string number;
  } cases[] = {
      {"Pen", "", "Pen", "3"}, {"Pens", "", "eraser", "4"}, {"Pens", "BSpace", "Pen", "3"}};
  for (auto& c : cases) {
    pick('e', c.typed);
    if (*c.backspace) tmux.keys(c.backspace);
    tmux.keys("Enter");
    expectScreen("Press <Tab> for next field");
    auto rows = tmux.rows();
    bool found = false;
    for (auto& row : rows)
      if (row.find("Item") != std::string::npos &&
          row.find(" " + c.number + " ") != std::string::npos)
        found = true;
    EXPECT_TRUE(found) << c.typed << "\n" << tmux.screen();
    EXPECT_TRUE(tmux.waitForText(c.shown)) << tmux.screen();
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.waitForGone("Press <Tab> for next field"));
  }

  // Edit of a description stores it; the log keeps its title.
  pick('e', "Pap");
  tmux.keys("Enter");
  expectScreen("Press <Tab> for next field");
  tmux.text("Paper A4");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForGone("Press <Tab> for next field"));
  dat = folder.read("QUELBX.DAT");
  EXPECT_EQ(RecordAt(dat, 2).Description.get(), "Paper A4");
  EXPECT_EQ(RecordAt(dat, 2).Quantity, 500);
  EXPECT_EQ(RecordAt(dat, 2).LogName.get(), logs[1]);
  EXPECT_EQ(folder.read(logs[1]), expectedNewLog("Paper", 500));

  // Edit of a quantity stores nothing.
  std::string before = folder.read("QUELBX.DAT");
  pick('e', "Pen");
  tmux.keys("Enter");
  expectScreen("Press <Tab> for next field");
  tmux.text("Biro");
  tmux.keys("Tab");
  tmux.text("5");
  tmux.keys("Enter");
  expectScreen("To change quantity, use Record");  // wrapped at 35 columns
  expectScreen("(In/Out) menu. Stationery not");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForGone("To change quantity"));
  EXPECT_EQ(folder.read("QUELBX.DAT"), before);

  // Remove of Pencil (item 1): eraser, the last record, moves into its place.
  pick('r', "Pencil");
  tmux.keys("Enter");
  expectScreen("Are you sure want to delete Pencil?");
  tmux.keys("y");
  ASSERT_TRUE(tmux.waitForGone("Are you sure"));
  dat = folder.read("QUELBX.DAT");
  ASSERT_EQ(dat.size(), 4u * 770);
  EXPECT_EQ(dat.substr(770, 770), before.substr(4 * 770, 770));
  EXPECT_EQ(dat.substr(2 * 770, 2 * 770), before.substr(2 * 770, 2 * 770));
  EXPECT_FALSE(folder.exists(logs[0]));
  EXPECT_TRUE(folder.exists(logs[3]));

  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
}

}  // namespace
}  // namespace e2e
