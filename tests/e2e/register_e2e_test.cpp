// The register through the Stationery menu: Add, View with the find line, Edit, Remove, with the
// register and the logs checked byte for byte.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "e2e/program_test.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

using qb::StockRecord;
using qb::test::MakeRecord;
using qb::test::RecordAt;
using qb::test::RegisterBytes;

// Pencil, Paper, Pen and eraser, items 1 to 4, each with its log; listed Paper, Pen, Pencil,
// eraser.
class RegisterE2E : public ProgramTest {
 protected:
  void SetUp() override {
    writeRegister(items_);
    start();
  }
  // Stationery, Edit on the item that `find` finds in the list: waits for its dialog.
  void edit(const std::string& find) {
    choose("M-s", "e", "Stationery List");
    pick(find);
    expect("Press <Tab> for next field");
  }
  // Stationery, Remove on `item`, found with the find line: waits for the question naming it,
  // answers `answer` ("y", "n") and waits for the question to go.
  void remove(const std::string& item, const std::string& answer) {
    choose("M-s", "r", "Stationery List");
    pick(item);
    expect("Are you sure want to delete " + item + "?");
    tmux->keys(answer);
    gone("Are you sure");
  }
  const std::vector<StockRecord> items_ = {
      MakeRecord("AAAAAAA1.LOG", "Pencil", 12), MakeRecord("AAAAAAA2.LOG", "Paper", 500),
      MakeRecord("AAAAAAA3.LOG", "Pen", 3), MakeRecord("AAAAAAA4.LOG", "eraser", 7)};
  const std::string register_ = RegisterBytes(items_);
};

TEST_F(RegisterE2E, AddAppendsTheRecordAndStartsItsLog) {
  add("Stapler", "25");
  gone("Press <Tab> for next field");
  add("Glue", "-3");
  gone("Press <Tab> for next field");
  quit();
  const std::string dat = folder.read("QUELBX.DAT");
  ASSERT_EQ(dat.size(), 7u * qb::RecordSize);
  EXPECT_EQ(dat.substr(0, register_.size()), register_) << "the items before stay as they were";
  const struct {
    const char* description;
    int quantity;
  } added[] = {{"Stapler", 25}, {"Glue", -3}};
  std::vector<std::string> names;
  for (int i = 0; i < 2; ++i) {
    const StockRecord r = RecordAt(dat, 5 + i);
    const std::string logName = r.LogName.get();
    // A new log name of eight digits and capitals, unlike every other.
    ASSERT_EQ(logName.size(), 12u);
    EXPECT_EQ(logName.substr(8), ".LOG");
    for (char c : logName.substr(0, 8)) EXPECT_TRUE(std::isdigit(c) || std::isupper(c)) << c;
    for (const StockRecord& old : items_) EXPECT_NE(logName, old.LogName.get());
    names.push_back(logName);
    // The fields; the bytes behind a text's length are not part of it (a record keeps those
    // it had before).
    const auto& a = added[i];
    EXPECT_EQ(r.Description.get(), a.description);
    EXPECT_EQ(r.Quantity, a.quantity);
    EXPECT_EQ(r.DateAdded.get(), Today());
    EXPECT_EQ(folder.read(logName), NewLog(a.description, a.quantity, Today()));
  }
  EXPECT_NE(names[0], names[1]);
}

TEST_F(RegisterE2E, ViewListsTheItemsSortedByDescription) {
  tmux->keys("F9");
  expect("Stationery List");
  // The heading and the list's first rows, inside the dialog's frame.
  const std::vector<std::string> rows = tmux->rows();
  const char* const shown[] = {
      "║  Description                                               Quantity     ║",
      "║   Paper                                                         500 ▲   ║",
      "║   Pen                                                             3 ■   ║",
      "║   Pencil                                                         12 ▒   ║",
      "║   eraser                                                          7 ▒   ║",
      "║                                                                     ▒   ║",
  };
  for (int i = 0; i < 6; ++i)
    EXPECT_NE(rows[3 + i].find(shown[i]), std::string::npos) << tmux->screen();
  tmux->keys("Escape");
  gone("Stationery List");
  quit();
}

TEST_F(RegisterE2E, TheFindLineChoosesTheItemAsTheKeyIsTyped) {
  // "Pen" lands on Pen, "Pens" on eraser (after Pencil, before lower case), Backspace back on
  // Pen. Edit's dialog shows which item was chosen.
  const struct {
    std::string typed;
    bool backspace;
    std::string item;
    std::string description;
  } cases[] = {{"Pen", false, "3", "Pen"},
               {"Pens", false, "4", "eraser"},
               {"Pens", true, "3", "Pen"},
               {"P", false, "2", "Paper"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    choose("M-s", "e", "Stationery List");
    tmux->keys("Tab");
    tmux->text(c.typed);
    if (c.backspace) tmux->keys("BSpace");
    tmux->keys("Enter");
    expect("Press <Tab> for next field");
    expect("Item          " + c.item + " ");
    expect("Description    " + c.description + " ");
    tmux->keys("Escape");
    gone("Press <Tab> for next field");
  }
  quit();
  EXPECT_EQ(folder.read("QUELBX.DAT"), register_);
}

TEST_F(RegisterE2E, EditStoresANewDescriptionAndTheLogKeepsItsTitle) {
  const std::string log = folder.read("AAAAAAA2.LOG");
  edit("Pap");
  tmux->text("Paper A4");  // replaces the selected description
  tmux->keys("Enter");
  gone("Press <Tab> for next field");
  quit();
  std::vector<StockRecord> expected = items_;
  expected[1].Description.set("Paper A4");
  EXPECT_EQ(folder.read("QUELBX.DAT"), RegisterBytes(expected));
  EXPECT_EQ(folder.read("AAAAAAA2.LOG"), log);
}

TEST_F(RegisterE2E, EditOfTheQuantityIsRefusedAndStoresNothing) {
  edit("Pen");
  tmux->text("Biro");
  tmux->keys("Tab");
  tmux->text("5");
  tmux->keys("Enter");
  expect("To change quantity, use Record");  // wrapped at 35 columns
  expect("(In/Out) menu. Stationery not");
  tmux->keys("Enter");
  gone("To change quantity");
  quit();
  EXPECT_EQ(folder.read("QUELBX.DAT"), register_);
}

TEST_F(RegisterE2E, RemoveMovesTheLastItemIntoTheGapAndDeletesTheLog) {
  remove("Pencil", "y");
  quit();
  EXPECT_EQ(folder.read("QUELBX.DAT"), RegisterBytes({items_[3], items_[1], items_[2]}));
  EXPECT_FALSE(folder.exists("AAAAAAA1.LOG"));
  for (const char* kept : {"AAAAAAA2.LOG", "AAAAAAA3.LOG", "AAAAAAA4.LOG"})
    EXPECT_TRUE(folder.exists(kept)) << kept;
}

TEST_F(RegisterE2E, NoAnswerToRemoveKeepsEverything) {
  remove("Pen", "n");
  quit();
  EXPECT_EQ(folder.read("QUELBX.DAT"), register_);
  EXPECT_TRUE(folder.exists("AAAAAAA3.LOG"));
}

}  // namespace
}  // namespace e2e
