/*
 * Checks two substitutes for code page 437 bytes: asciiOf must turn every byte into printable
 * ASCII, and lineDrawingOf gives a letter of the VT100 line-drawing set, or 0 for a byte such as
 * 'A' that is not drawn with it.
 */
#include "tui/drivers/terminal_glyphs.h"

#include <gtest/gtest.h>

namespace tui {
namespace {

TEST(TerminalGlyphs, AsciiFallbackIsAlwaysPrintable) {
  for (int b = 0; b < 256; ++b) {
    const char c = asciiOf(static_cast<std::uint8_t>(b));
    // Where char is signed, a byte of 128 or more passed through unchanged would be negative and
    // fail here.
    EXPECT_GE(c, 0x20) << b;
    EXPECT_LE(c, 0x7E) << b;
  }
}

TEST(TerminalGlyphs, AsciiFallbackKeepsWhatItCan) {
  struct {
    std::uint8_t byte;
    char ascii;
  } cases[] = {{'A', 'A'}, {'~', '~'}, {0, ' '},   {7, '*'},   {30, '^'},  {31, 'v'},  {16, '>'},
               {17, '<'},  {1, '?'},   {127, '?'}, {130, 'e'}, {154, 'U'}, {179, '|'}, {186, '|'},
               {196, '-'}, {205, '='}, {218, '+'}, {201, '+'}, {219, '#'}, {176, ':'}, {225, 'B'},
               {253, '2'}, {255, ' '}, {220, ' '}, {223, ' '}, {221, '#'}};
  for (const auto& c : cases) EXPECT_EQ(asciiOf(c.byte), c.ascii) << int(c.byte);
}

TEST(TerminalGlyphs, BoxLinesUseTheLineDrawingSet) {
  // Single and double lines share a letter, so 179 and 186 both give 'x'.
  struct {
    std::uint8_t byte;
    char acs;
  } cases[] = {{179, 'x'}, {186, 'x'}, {196, 'q'}, {205, 'q'}, {218, 'l'}, {201, 'l'}, {191, 'k'},
               {187, 'k'}, {192, 'm'}, {200, 'm'}, {217, 'j'}, {188, 'j'}, {195, 't'}, {180, 'u'},
               {194, 'w'}, {193, 'v'}, {197, 'n'}, {206, 'n'}, {176, 'a'}, {178, 'a'}, {219, '0'},
               {220, 's'}, {223, 'o'}, {248, 'f'}, {'A', 0},   {130, 0},   {1, 0}};
  for (const auto& c : cases) EXPECT_EQ(lineDrawingOf(c.byte), c.acs) << int(c.byte);
}

}  // namespace
}  // namespace tui
