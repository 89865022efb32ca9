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
      {0x21, 2, {-1, -1, stReverse}},  // blue on green: the background is lighter
      {0xF0, 2, {-1, -1, stReverse}},
      {0x00, 2, {-1, -1, 0}},
      {0x08, 2, {-1, -1, 0}},  // dark gray is no bright colour: a shadow stays dark
      // The marks of a palette stay apart from the text beside them: in a gray menu bar or
      // dialog (reverse) a chromatic letter is underlined and a bright one bold; on a coloured
      // background white is the plain text and yellow or green the bold mark; on black a
      // chromatic letter is underlined too.
      {0x74, 2, {-1, -1, std::uint8_t(stReverse | stUnderline)}},  // red hot letter, gray bar
      {0x34, 2, {-1, -1, std::uint8_t(stReverse | stUnderline)}},  // red on a cyan button
      {0x7E, 2, {-1, -1, std::uint8_t(stReverse | stBold | stUnderline)}},  // a label's
      {0x7F, 2, {-1, -1, std::uint8_t(stReverse | stBold)}},                // white in a gray bar
      {0x78, 2, {-1, -1, stReverse}},  // dark gray in a gray bar
      {0x1F, 2, {-1, -1, 0}},          // white on blue: plain text
      {0x17, 2, {-1, -1, 0}},
      {0x1E, 2, {-1, -1, stBold}},  // yellow on blue: selected hot letter, window text
      {0x3E, 2, {-1, -1, stBold}},
      {0x3F, 2, {-1, -1, 0}},
      {0x0E, 2, {-1, -1, std::uint8_t(stBold | stUnderline)}},  // yellow on black
      {0x04, 2, {-1, -1, stUnderline}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(styleFor(c.attr, c.depth), c.expected) << hex(c.attr) << " depth " << c.depth;
}

TEST(TerminalColors, ModeFromTheTerminalAndTheEnvironment) {
  struct {
    int colors;
    bool rgb, canChange;
    const char* colorterm;
    const char* noColor;
    ColorMode mode;
  } cases[] = {
      {0, false, false, "", "", ColorMode::Monochrome},        // vt100
      {8, false, true, "", "", ColorMode::Ansi8},              // linux
      {16, false, false, "", "", ColorMode::Ansi16},           // rxvt-16color
      {256, false, false, "", "", ColorMode::Indexed256},      // tmux-256color
      {256, false, true, "", "", ColorMode::PcPalette},        // xterm-256color
      {256, false, true, "truecolor", "", ColorMode::Direct},  // the COLORTERM convention
      {256, false, false, "24bit", "", ColorMode::Direct},
      {8, false, false, "truecolor", "", ColorMode::Direct},
      {256, false, false, "yes", "", ColorMode::Indexed256},        // not one of its values
      {0x1000000, true, false, "", "", ColorMode::Direct},          // xterm-direct
      {256, true, false, "", "", ColorMode::Direct},                // RGB in the description
      {0, false, false, "truecolor", "", ColorMode::Monochrome},    // no colours at all
      {256, false, true, "truecolor", "1", ColorMode::Monochrome},  // NO_COLOR wins
      {16, false, false, "", "anything", ColorMode::Monochrome},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chooseColorMode(c.colors, c.rgb, c.canChange, c.colorterm, c.noColor), c.mode)
        << c.colors << " " << c.rgb << c.canChange << " [" << c.colorterm << "] [" << c.noColor
        << "]";
}

TEST(TerminalColors, PcValuesAndTheirNearestFixedPaletteEntries) {
  const std::uint32_t rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // The value of each entry of the 256-colour palette above 15: cube or gray ramp.
  auto entryRgb = [](int n) -> std::uint32_t {
    if (n >= 232) {
      const std::uint32_t v = 8 + 10 * (n - 232);
      return v << 16 | v << 8 | v;
    }
    const int levels[6] = {0, 95, 135, 175, 215, 255};
    const int i = n - 16;
    return std::uint32_t(levels[i / 36]) << 16 | std::uint32_t(levels[i / 6 % 6]) << 8 |
           std::uint32_t(levels[i % 6]);
  };
  auto distance = [](std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) {
      const int x = int(a >> shift & 0xFF) - int(b >> shift & 0xFF);
      d += x * x;
    }
    return d;
  };
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(pcRgb(pc), rgb[pc]) << pc;
    const int chosen = pcTo256(pc);
    ASSERT_GE(chosen, 16) << pc;
    for (int n = 16; n < 256; ++n)
      EXPECT_LE(distance(entryRgb(chosen), rgb[pc]), distance(entryRgb(n), rgb[pc]))
          << "PC colour " << pc << ": entry " << n << " is closer than " << chosen;
  }
  EXPECT_EQ(entryRgb(pcTo256(0)), 0x000000u);
  EXPECT_EQ(entryRgb(pcTo256(15)), 0xFFFFFFu);
}

TEST(TerminalColors, SgrSelectsTheStyleFromAnyState) {
  struct {
    Attr attr;
    ColorMode mode;
    const char* sgr;
  } cases[] = {
      {0x7F, ColorMode::Direct, "\x1b[0;38;2;255;255;255;48;2;170;170;170m"},
      {0x7E, ColorMode::Direct, "\x1b[0;38;2;255;255;85;48;2;170;170;170m"},
      {0x06, ColorMode::Direct, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
      {0x7F, ColorMode::Indexed256, "\x1b[0;38;5;231;48;5;248m"},
      {0x8F, ColorMode::Indexed256, "\x1b[0;38;5;231;48;5;240m"},
      {0x7F, ColorMode::PcPalette, "\x1b[0;97;47m"},
      {0x1E, ColorMode::Ansi16, "\x1b[0;93;44m"},
      {0xCF, ColorMode::Ansi16, "\x1b[0;97;101m"},
      {0x1F, ColorMode::Ansi8, "\x1b[0;1;37;44m"},
      {0x70, ColorMode::Monochrome, "\x1b[0;7m"},
      {0x0F, ColorMode::Monochrome, "\x1b[0;1m"},
      {0x01, ColorMode::Monochrome, "\x1b[0;4m"},
      {0x07, ColorMode::Monochrome, "\x1b[0m"},
  };
  for (const auto& c : cases) {
    std::string got = sgrFor(styleFor(c.attr, c.mode), c.mode);
    EXPECT_EQ(got, c.sgr) << hex(c.attr) << " mode " << int(c.mode);
  }
}

}  // namespace
}  // namespace tui
