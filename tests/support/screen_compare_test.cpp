// The whole-screen comparison itself: what it lets pass and what it reports, so that a screen
// test cannot pass by a comparison that looks at nothing.

#include "support/screen_compare.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "tui/screen/cell_buffer.h"

namespace tui {
namespace {

// A 12 x 4 screen: a box drawn with code page 437 lines, a word in it, a blank row below.
CellBuffer Box() {
  CellBuffer s(12, 4);
  const std::string rows[] = {"\xC9\xCD\xCD\xCD\xCD\xBB", "\xBA Ok \xBA",
                              "\xC8\xCD\xCD\xCD\xCD\xBC"};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) s.set(x + 2, y, Cell{static_cast<std::uint8_t>(rows[y][x]), 0x1F});
  s.set(4, 1, Cell{'O', 0x1E});
  return s;
}

TEST(ExpectScreen, WholeRowsAsShownWithTrailingBlanksIgnored) {
  const CellBuffer s = Box();
  expectScreen(s, R"(
  ╔════╗
  ║ Ok ║
  ╚════╝

)");
  // Blanks written after the text count for nothing either.
  expectScreen(s, Rows{1, 2}, "  ║ Ok ║     ");
  expectScreen(s, Rect{3, 1, 7, 2}, " Ok ");
  expectScreen(s, Rect{3, 1, 7, 3}, R"(
 Ok
════
)");
}

TEST(ExpectScreen, AChangedRowIsReportedWithBothScreensAndItsMark) {
  const CellBuffer s = Box();
  EXPECT_NONFATAL_FAILURE(expectScreen(s, Rows{0, 3}, R"(
  ╔════╗
  ║ No ║
  ╚════╝
)"),
                          "expected:\n"
                          "     0 |  ╔════╗    |\n"
                          " *   1 |  ║ No ║    |\n"
                          "     2 |  ╚════╝    |\n"
                          "actual:\n"
                          "     0 |  ╔════╗    |\n"
                          " *   1 |  ║ Ok ║    |\n");
}

TEST(ExpectScreen, TooFewOrTooManyRowsFail) {
  const CellBuffer s = Box();
  EXPECT_NONFATAL_FAILURE(expectScreen(s, Rows{1, 3}, "  ║ Ok ║"),
                          "expected 1 rows for an area of 2");
  EXPECT_NONFATAL_FAILURE(expectScreen(s, Rect{3, 1, 7, 2}, " Ok\nmore"),
                          "expected 2 rows for an area of 1");
  // A text wider than the area never matches.
  EXPECT_NONFATAL_FAILURE(expectScreen(s, Rect{3, 1, 7, 2}, " Ok ║"), "1 row(s) differ");
}

TEST(ExpectAttrs, LettersStandForTheLegendsAttributes) {
  const CellBuffer s = Box();
  expectAttrs(s, Rect{1, 1, 9, 2}, ".bbhbbb.", {{'.', 0x07}, {'b', 0x1F}, {'h', 0x1E}});
  EXPECT_NONFATAL_FAILURE(expectAttrs(s, Rect{1, 1, 9, 2}, ".bbbbbb.", {{'.', 0x07}, {'b', 0x1F}}),
                          "not in the legend (?): 1E");
  EXPECT_NONFATAL_FAILURE(expectAttrs(s, Rect{1, 1, 9, 2}, ".bbhbbb.", {{'.', 0x07}, {'b', 0x1F}}),
                          " *   1 |.bb?bbb.|");
}

}  // namespace
}  // namespace tui
