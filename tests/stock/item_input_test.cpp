// The item fields as text: the quantity's text and its conversion.

#include "stock/item_input.h"

#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace {

// Checks that a quantity becomes decimal text and that text is read back only within the signed
// 16-bit range.
TEST(ItemInputTest, QuantityTextAndParse) {
  EXPECT_EQ(QuantityText(-7), "-7");
  struct Case {
    std::string text;
    bool ok;
    std::int16_t value;
  };
  // "$" marks hexadecimal: $1F is 31, while $FFFF is 65535 and is refused, not wrapped to -1.
  const Case cases[] = {{"12", true, 12},    {" 12", true, 12},      {"12 ", false, 0},
                        {"", false, 0},      {"   ", false, 0},      {"$1F", true, 31},
                        {"+0012", true, 12}, {"32767", true, 32767}, {"-32768", true, -32768},
                        {"32768", false, 0}, {"$FFFF", false, 0},    {"-", false, 0}};
  for (const Case& c : cases) {
    // Starts at 99 to show that a refused text sets the value to 0.
    std::int16_t v = 99;
    EXPECT_EQ(ParseQuantity(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

}  // namespace
}  // namespace qb
