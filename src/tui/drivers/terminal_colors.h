#pragma once
// How a PC attribute byte is shown on a terminal: its two colours in the form the terminal
// takes (ANSI colour numbers, an index of the 256-colour palette, or RGB values) plus bold /
// reverse / underline, and the SGR sequence that selects them. Pure: no terminal here.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "tui/screen/cell_buffer.h"

namespace tui {

// The colour depth of a terminal that has `terminalColors` colours (`hasColors` when it has any):
// 2 (monochrome: no colours or fewer than 8), 8, 16 or 256.
int colorDepth(bool hasColors, int terminalColors);

// How colours go to the terminal.
enum class ColorMode : std::uint8_t {
  Monochrome,  // no colours: bold, reverse and underline as a PC monochrome adapter shows them
  Ansi8,       // the eight ANSI colours, a bright foreground as bold
  Ansi16,      // the sixteen ANSI colours, in the terminal's own shades
  PcPalette,   // the sixteen ANSI colours, their palette entries set to the PC values
  Indexed256,  // the nearest entries of the 256-colour palette's fixed cube and gray ramp
  Direct,      // the PC colours' RGB values themselves
};

// The colour mode for a terminal of `colors` colours (its description's count), `rgb` when
// the description says it takes direct colour, `canChange` when it can set its palette
// entries; `colorterm` and `noColor` are the values of COLORTERM and NO_COLOR ("" when unset).
// NO_COLOR set to anything monochrome; COLORTERM "truecolor" or "24bit" on a colour terminal
// direct colour.
ColorMode chooseColorMode(int colors, bool rgb, bool canChange, std::string_view colorterm,
                          std::string_view noColor);

// The colour depth that the mode shows, as the terminal driver reports it (Driver::colors):
// 2, 8, 16 or 256.
int depthOf(ColorMode mode);

// The ANSI number (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
// 8 to 15 their bright forms) of PC colour `pc` (0 to 15: 0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown, 7 light gray, 8 dark gray, ... 15 white).
int pcToAnsi(int pc);

// The RGB value (0xRRGGBB) of PC colour `pc` on a PC screen: light gray 0xAAAAAA, dark gray
// 0x555555, brown 0xAA5500, ...
std::uint32_t pcRgb(int pc);

// The entry of the 256-colour palette (16 to 255: the 6 x 6 x 6 cube and the gray ramp,
// which terminals do not redefine) closest to PC colour `pc`.
int pcTo256(int pc);

enum StyleFlag : std::uint8_t { stBold = 1, stReverse = 2, stUnderline = 4 };

struct TermStyle {
  int fg = -1;  // in the mode's numbers: ANSI colour, palette index or 0xRRGGBB; -1 for none
  int bg = -1;
  std::uint8_t flags = 0;  // StyleFlag bits
  friend bool operator==(const TermStyle&, const TermStyle&) = default;
};

std::ostream& operator<<(std::ostream& os, const TermStyle& s);

// The style of attribute `attr` in colour mode `mode`:
// - Ansi16, PcPalette: ANSI numbers of both nibbles, the blink bit shown as a bright
//   background, no flags; Indexed256 and Direct the same colours as palette entries and RGB;
// - Ansi8: the dim forms of both colours, a bright foreground as bold;
// - Monochrome: reverse for dark text on a light ground (a gray or white background, or one
//   lighter than the text), bold for a bright foreground (but white on a coloured background
//   is plain: a palette's plain text there), underline for a chromatic foreground (green,
//   cyan, red, magenta, brown, yellow) in reverse or on black and for blue on black as a PC
//   monochrome adapter shows it; so that the hot letters of the standard, black-and-white and
//   monochrome palettes stay marked beside the text around them.
TermStyle styleFor(Attr attr, ColorMode mode);
// The same by depth (2, 8, 16 or 256 map to Monochrome, Ansi8, Ansi16, Ansi16).
TermStyle styleFor(Attr attr, int depth);

// The SGR sequence that selects `style` from any state: "ESC [ 0 ; ... m".
std::string sgrFor(const TermStyle& style, ColorMode mode);

}  // namespace tui
