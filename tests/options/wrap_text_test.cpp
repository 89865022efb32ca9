#include "options/wrap_text.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(WrapTextTest, BreaksAtBlanksAndLongPathsAfterASlash) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* indent;
    const char* wrapped;
  } cases[] = {
      {"fits as it is\n", 20, "", "fits as it is\n"},
      {"one two three four\n", 9, "", "one two\nthree\nfour\n"},
      {"no line end at the end", 12, "", "no line end\nat the end"},
      {"\n\nblank lines stay\n", 40, "", "\n\nblank lines stay\n"},
      // The indent starts every row after the first; the first row's own blanks stay.
      {"  This copy uses /srv/stock/\n", 20, "  ", "  This copy uses\n  /srv/stock/\n"},
      // A path longer than a row breaks after a "/", never inside a name.
      {"File: /home/ann/.local/share/quelbrix/QUELBX.DAT\n", 30, "",
       "File:\n/home/ann/.local/share/\nquelbrix/QUELBX.DAT\n"},
      {"/a/b/c/d\n", 5, "", "/a/b/\nc/d\n"},
      // A word without a slash is cut at the width.
      {"abcdefghij\n", 4, "", "abcd\nefgh\nij\n"},
      // Columns are characters: "ü" is two bytes and one column.
      {"Büro Büro\n", 4, "", "Büro\nBüro\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WrapText(c.text, c.width, c.indent), c.wrapped) << c.text << " at " << c.width;
}

}  // namespace
}  // namespace qb
