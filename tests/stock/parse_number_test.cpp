/*
 * Runs ParseNumber over a table of accepted and refused texts and checks both its answer and the
 * number it stores, from signs and leading spaces through "$" hexadecimal to the limits of 32
 * bits.
 */
#include "stock/parse_number.h"

#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace {

struct Case {
  std::string text;
  bool ok;
  std::int32_t value;
};

TEST(ParseNumber, Table) {
  const Case cases[] = {
      {"12", true, 12},
      {" 12", true, 12},
      {"   7", true, 7},
      {"12 ", false, 0},
      {"+7", true, 7},
      {"-7", true, -7},
      {"-", false, 0},
      {"+", false, 0},
      {"", false, 0},
      {"    ", false, 0},
      {"$1F", true, 31},
      {"$1f", true, 31},
      {"-$10", true, -16},
      {"$", false, 0},
      {"$-1", false, 0},
      {"0x1", false, 0},
      {"1a", false, 0},
      {"\t5", false, 0},
      {"0012", true, 12},
      {"-0", true, 0},
      {"$FFFF", true, 65535},
      {"+ 5", false, 0},
      {"--5", false, 0},
      {"$G", false, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"$80000000", false, 0},
      {"99999999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects 99, so a refused text passes only if ParseNumber itself sets the value to 0.
    std::int32_t value = 99;
    EXPECT_EQ(ParseNumber(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace qb
