// The quantity and the description of a list line, read back from the line's text as the
// picker shows it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stock/item_list.h"

namespace qb {
namespace {

TEST(ItemQuantityOfLine, ReadsTheTokenBeforeTheNumber) {
  struct Case {
    std::string line;
    std::optional<std::int16_t> quantity;
  } const cases[] = {
      {ItemListLine("Pencil", 12, 1), 12},
      {ItemListLine("Paper", -32768, 65535), -32768},
      {ItemListLine("Pens 300 blue", 32767, 7), 32767},
      {ItemListLine(std::string(70, 'x') + " 5", 0, 12345), 0},
      {"12", std::nullopt},
      {"", std::nullopt},
      {"Pencil x 3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ItemQuantityOfLine(c.line), c.quantity) << c.line;
}

TEST(ItemDescriptionOfLine, GivesTheDescriptionWithoutItsPadding) {
  const std::string long80(80, 'd');
  const std::string cases[] = {"Pencil", "Pens  300 blue", long80, std::string(54, 'e'), ""};
  for (const std::string& d : cases) {
    EXPECT_EQ(ItemDescriptionOfLine(ItemListLine(d, -32768, 65535)), d);
    EXPECT_EQ(ItemDescriptionOfLine(ItemListLine(d, 0, 1)), d);
  }
  EXPECT_EQ(ItemDescriptionOfLine("12"), "");
}

}  // namespace
}  // namespace qb
