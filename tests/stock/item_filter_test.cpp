// The picker's filter against a table of descriptions: words in any order, case, code page 437
// accents, no match, an empty filter; and the description read off a list line.

#include "stock/item_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb {
namespace {

// The list of `descriptions` (record numbers from 1), sorted as the picker shows it.
ItemList ListOf(const std::vector<std::string>& descriptions) {
  ItemList list;
  std::uint32_t n = 0;
  for (const std::string& d : descriptions) list.add(ItemListLine(d, 7, ++n));
  list.sort();
  return list;
}

// The descriptions of the lines that `text` keeps, in list order.
std::vector<std::string> Kept(const ItemList& list, const std::string& text) {
  std::vector<std::string> kept;
  for (std::uint32_t i : ItemFilter(list).matching(text))
    kept.emplace_back(DescriptionOfLine(list[i]));
  return kept;
}

TEST(ItemFilterTest, KeepsTheDescriptionsThatHoldEveryWord) {
  // In code page 437: \x81 ü, \x9A Ü, \x82 é, \x90 É, \x94 ö, \x99 Ö, \x85 à (no capital).
  const ItemList list = ListOf({"Ballpoint pen, blue", "Pencil HB", "BALLPOINT PEN, RED",
                                "Stapler 24/6", "B\x9ARO-Klammern", "Caf\x82 filters",
                                "Gr\x94\xE1\x65 5 paper clips", "Pen 5 mm", "Voil\x85 folder"});
  struct Case {
    std::string text;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {"pen", {"BALLPOINT PEN, RED", "Ballpoint pen, blue", "Pen 5 mm", "Pencil HB"}},
      {"blue pen", {"Ballpoint pen, blue"}},
      {"PEN   ballPOINT ", {"BALLPOINT PEN, RED", "Ballpoint pen, blue"}},
      {"b\x81ro", {"B\x9ARO-Klammern"}},
      {"CAF\x90", {"Caf\x82 filters"}},
      {"gr\x99", {"Gr\x94\xE1\x65 5 paper clips"}},
      // A letter without a capital in the code page matches only itself.
      {"VOIL\x85", {"Voil\x85 folder"}},
      {"VOILA", {}},
      // Only the description counts: not the quantity 7 nor the record number.
      {"7", {}},
      {"5", {"Gr\x94\xE1\x65 5 paper clips", "Pen 5 mm"}},
      {"pen stapler", {}},
      {"",
       {"BALLPOINT PEN, RED", "Ballpoint pen, blue", "B\x9ARO-Klammern", "Caf\x82 filters",
        "Gr\x94\xE1\x65 5 paper clips", "Pen 5 mm", "Pencil HB", "Stapler 24/6",
        "Voil\x85 folder"}},
      {"   ",
       {"BALLPOINT PEN, RED", "Ballpoint pen, blue", "B\x9ARO-Klammern", "Caf\x82 filters",
        "Gr\x94\xE1\x65 5 paper clips", "Pen 5 mm", "Pencil HB", "Stapler 24/6",
        "Voil\x85 folder"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Kept(list, c.text), c.kept) << "filter '" << c.text << "'";
}

TEST(ItemFilterTest, TheDescriptionOfALineIsAllButItsQuantityAndNumber) {
  EXPECT_EQ(DescriptionOfLine(ItemListLine("Pen", -5, 12)), "Pen");
  EXPECT_EQ(DescriptionOfLine(ItemListLine("Box 10  x 20", 300, 65535)), "Box 10  x 20");
  EXPECT_EQ(DescriptionOfLine(ItemListLine(std::string(80, 'w'), 1, 1)), std::string(80, 'w'));
  EXPECT_EQ(DescriptionOfLine(ItemListLine("", 1, 1)), "");
}

}  // namespace
}  // namespace qb
