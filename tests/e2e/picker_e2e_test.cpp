// The item picker's filter in a real terminal: Alt+L, words typed in UTF-8 with an accent, the
// list narrowed with its count, and the item chosen from those shown.

#include <gtest/gtest.h>

#include <string>

#include "e2e/program_test.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

using qb::test::MakeRecord;

class PickerE2E : public ProgramTest {
 protected:
  void SetUp() override {
    writeRegister({MakeRecord("AAAAAAA1.LOG", "Ballpoint pen, blue", 10),
                   MakeRecord("AAAAAAA2.LOG", "B\x9ARO-Klammern", 3),
                   MakeRecord("AAAAAAA3.LOG", "Pencil HB", 12)});
    start();
  }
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

}  // namespace
}  // namespace e2e
