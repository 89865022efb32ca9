// The item picker's filter in a real terminal: Alt+L, words typed in UTF-8 with an accent, the
// list narrowed with its count, and the item chosen from those shown; and F9's list booking on
// its focused line and correcting it from the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_test.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

using qb::test::MakeRecord;
using qb::test::RegisterBytes;

class PickerE2E : public ProgramTest {
 protected:
  void SetUp() override {
    writeRegister(items_);
    start();
  }
  const std::vector<qb::StockRecord> items_ = {
      MakeRecord("AAAAAAA1.LOG", "Ballpoint pen, blue", 10),
      MakeRecord("AAAAAAA2.LOG", "B\x9ARO-Klammern", 3),
      MakeRecord("AAAAAAA3.LOG", "Pencil HB", 12)};
};

TEST_F(PickerE2E, TheFilterNarrowsTheListAndTheChoiceComesFromThoseShown) {
  tmux->keys("F2");
  expect("3 of 3");
  tmux->keys("M-l");
  tmux->text("büro");
  expect("1 of 3");
  gone("Pencil HB");
  expect("BÜRO-Klammern");
  // Cleared, the whole list is back.
  for (int i = 0; i < 4; ++i) tmux->keys("BSpace");
  expect("3 of 3");
  expect("Pencil HB");
  tmux->text("PEN blue");
  expect("1 of 3");
  tmux->keys("Enter");
  expect("Stationery    Ballpoint pen, blue");
  tmux->keys("Escape");
  gone("Stationery    Ballpoint");
  quit();
}

TEST_F(PickerE2E, F9sListBooksOnTheFocusedLineAndCorrectsIt) {
  tmux->keys("F9");
  expect("<F2> In  <F3> Out");
  tmux->keys("M-l");
  tmux->text("pen");
  expect("2 of 3");
  // Ballpoint pen, blue first; Down to Pencil HB, and F2 books In on it.
  tmux->keys("Down");
  tmux->keys("F2");
  expect("Stationery    Pencil HB");
  tmux->text("8");
  tmux->keys("Tab");
  tmux->text("delivery");
  tmux->keys("Enter");
  gone("Remark");
  // The list again, filtered as it was, with the new quantity.
  expect("2 of 3");
  expect("Pencil HB" + std::string(54, ' ') + "20");
  // Ctrl+O corrects the newest line of the focused item: the In of 8.
  tmux->keys("C-o");
  expect("Correct a Booking");
  expect("Stationery    Pencil HB");
  tmux->keys("Enter");
  expect("In 8 by booking");
  tmux->keys("Enter");
  gone("Correct a Booking");
  expect("Pencil HB" + std::string(54, ' ') + "12");
  // Ctrl+V leaves the list for the item's log window: both lines.
  const std::string remark = "Correction of " + Today() + " In 8";
  tmux->keys("C-v");
  gone("Stationery List");
  expect(Today() + "    delivery");
  expect(Today() + "    " + remark);
  quit();
  EXPECT_EQ(folder.read("QUELBX.DAT"), RegisterBytes({items_[0], items_[1], items_[2]}));
  EXPECT_EQ(folder.read("AAAAAAA3.LOG"), NewLog("Pencil HB", 12, "05/03/2024") +
                                             LogLine(Today(), "delivery", 8, 0, 20) + "\r\n" +
                                             LogLine(Today(), remark, 0, 8, 12) + "\r\n");
}

}  // namespace
}  // namespace e2e
