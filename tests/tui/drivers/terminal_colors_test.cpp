#include "tui/drivers/terminal_colors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace tui {
namespace {

TEST(TerminalColors, DepthFromTheTerminal) {
  struct {
    bool has;
    int colors;
    int depth;
  } cases[] = {{false, 0, 2},    {false, 256, 2},      {true, 2, 2},   {true, 7, 2},
               {true, 8, 8},     {true, 15, 8},        {true, 16, 16}, {true, 88, 16},
               {true, 256, 256}, {true, 16777216, 256}};
  for (const auto& c : cases)
    EXPECT_EQ(colorDepth(c.has, c.colors), c.depth) << c.has << " " << c.colors;
}

TEST(TerminalColors, PcOrderToAnsiOrder) {
  // black blue green cyan red magenta brown lightgray, then the bright ones.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(pcToAnsi(pc), expected[pc]) << pc;
}

struct StyleCase {
  Attr attr;
  int depth;
  TermStyle expected;
};

std::string hex(Attr a) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "$%02X", a);
  return buf;
}

TEST(TerminalColors, StyleForEachDepth) {
  const std::vector<StyleCase> cases = {
      // 16 and 256 colours: both nibbles as they are, blink bit as bright background.
      {0x07, 16, {7, 0, 0}},
      {0x1F, 16, {15, 4, 0}},   // white on blue
      {0x4E, 16, {11, 1, 0}},   // yellow on red
      {0x30, 16, {0, 6, 0}},    // black on cyan
      {0x71, 16, {4, 7, 0}},    // blue on light gray
      {0x8F, 16, {15, 8, 0}},   // blink bit: dark gray background
      {0xCF, 16, {15, 9, 0}},   // white on bright red
      {0xF0, 16, {0, 15, 0}},   // black on white
      {0x1E, 256, {11, 4, 0}},  // the first 16 of 256 are the same
      // 8 colours: dim colours, bright foreground as bold.
      {0x1F, 8, {7, 4, stBold}},
      {0x17, 8, {7, 4, 0}},
      {0x4E, 8, {3, 1, stBold}},
      {0xCF, 8, {7, 1, stBold}},  // bright background shown dim
      {0x08, 8, {0, 0, stBold}},
      // Monochrome, as a PC monochrome adapter shows its attributes.
      {0x07, 2, {-1, -1, 0}},
      {0x0F, 2, {-1, -1, stBold}},
      {0x70, 2, {-1, -1, stReverse}},
      {0x01, 2, {-1, -1, stUnderline}},
      {0x09, 2, {-1, -1, std::uint8_t(stBold | stUnderline)}},
      {0x71, 2, {-1, -1, stReverse}},  // dark on light
      {0x1F, 2, {-1, -1, stBold}},     // light on dark
      {0x21, 2, {-1, -1, stReverse}},  // blue on green: the background is lighter
      {0xF0, 2, {-1, -1, stReverse}},
      {0x00, 2, {-1, -1, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(styleFor(c.attr, c.depth), c.expected) << hex(c.attr) << " depth " << c.depth;
}

TEST(ColorPairs, AllocatesOnePairPerCombinationOnFirstUse) {
  ColorPairs pairs(256);
  auto a = pairs.pairFor(7, 0);
  auto b = pairs.pairFor(15, 4);
  auto again = pairs.pairFor(7, 0);
  EXPECT_EQ(a.pair, 1);
  EXPECT_TRUE(a.isNew);
  EXPECT_EQ(b.pair, 2);
  EXPECT_TRUE(b.isNew);
  EXPECT_EQ(again.pair, 1);
  EXPECT_FALSE(again.isNew);
  EXPECT_EQ(pairs.used(), 2);
}

TEST(ColorPairs, NeverHandsOutPairZeroOrBeyondTheLimit) {
  ColorPairs pairs(64);  // an 8-colour terminal: 63 pairs for 64 combinations
  for (int fg = 0; fg < 8; ++fg)
    for (int bg = 0; bg < 8; ++bg) {
      auto l = pairs.pairFor(fg, bg);
      EXPECT_LT(l.pair, 64);
      if (l.isNew) {
        EXPECT_GE(l.pair, 1);
      }
    }
  EXPECT_EQ(pairs.used(), 63);
}

TEST(ColorPairs, WhenFullFallsBackToTheSameBackground) {
  ColorPairs pairs(3);
  EXPECT_EQ(pairs.pairFor(7, 1).pair, 1);
  EXPECT_EQ(pairs.pairFor(7, 2).pair, 2);
  auto full = pairs.pairFor(15, 2);
  EXPECT_EQ(full.pair, 2);
  EXPECT_FALSE(full.isNew);
  EXPECT_EQ(pairs.pairFor(7, 5).pair, 1);  // same foreground
  EXPECT_EQ(pairs.pairFor(3, 5).pair, 0);  // nothing close
}

TEST(ColorPairs, ClearStartsOver) {
  ColorPairs pairs(16);
  pairs.pairFor(1, 2);
  pairs.pairFor(3, 4);
  pairs.clear();
  auto l = pairs.pairFor(3, 4);
  EXPECT_EQ(l.pair, 1);
  EXPECT_TRUE(l.isNew);
}

}  // namespace
}  // namespace tui
