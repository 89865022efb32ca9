// Levels in a real terminal: set through the Levels dialog and kept in QUELBX.ITM, the low item
// marked in the picker, the reorder list shown and printed through a stand-in spooler.

#include <gtest/gtest.h>

#include <string>

#include "e2e/program_test.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

using qb::test::MakeRecord;

class LevelsE2E : public ProgramTest {
 protected:
  void SetUp() override {
    writeRegister(
        {MakeRecord("AAAAAAA1.LOG", "Stapler", 10), MakeRecord("AAAAAAA2.LOG", "Toner", 2)});
    folder.write("AAAAAAA1.LOG", NewLog("Stapler", 10, "05/03/2024"));
    folder.write("AAAAAAA2.LOG", NewLog("Toner", 2, "05/03/2024"));
    folder.fakeSpooler("cat >> \"$(dirname \"$0\")/../printed\"\n");
    start("PATH=\"$PWD/bin:$PATH\" ./quelbrix");
  }
};

TEST_F(LevelsE2E, LevelsSetInTheDialogMarkTheItemAndListItForReorder) {
  // Levels on Toner (the second line of the picker): minimum 3, order up to 12, shelf B.
  choose("M-r", "l", "Stationery List");
  tmux->keys("Down");
  tmux->keys("Enter");
  expect("Order up to");
  tmux->text("3");
  tmux->keys("Tab");
  tmux->text("12");
  tmux->keys("Tab");
  tmux->text("Shelf B");
  tmux->keys("Enter");
  gone("Order up to");
  const std::string itm =
      "log name\tminimum\torder up to\twhere kept\r\nAAAAAAA2.LOG\t3\t12\tShelf B\r\n";
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) { return folder.read("QUELBX.ITM") == itm; }))
      << folder.read("QUELBX.ITM");
  // F9: Toner is marked, Stapler is not.
  tmux->keys("F9");
  expect("Stationery List");
  EXPECT_TRUE(tmux->waitForText("!Toner")) << tmux->screen();
  EXPECT_EQ(tmux->screen().find("!Stapler"), std::string::npos) << tmux->screen();
  tmux->keys("Escape");
  gone("Stationery List");
  // The reorder list in its window, then printed.
  choose("M-r", "r", "Reorder List");
  EXPECT_TRUE(
      tmux->waitForText("Toner                      2       3          12       10 Shelf B"))
      << tmux->screen();
  tmux->keys("M-F3");
  gone("Where kept");
  tmux->keys("M-r");
  expect("View Log...");
  tmux->keys("t");
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) {
    return folder.read("printed").find('\f') != std::string::npos;
  })) << folder.read("printed");
  EXPECT_EQ(folder.read("printed"),
            "Description          On hand Minimum Order up to To order Where kept\r\n" +
                std::string(78, '\xC4') +
                "\r\nToner                      2       3          12       10 Shelf B\r\n\f");
  quit();
}

}  // namespace
}  // namespace e2e
