#pragma once
// How a PC attribute byte is shown on a terminal: foreground and background in the
// terminal's ANSI colour numbers plus bold / reverse / underline, for the colour depth the
// terminal has; and the table of colour pairs a curses screen needs for them. Pure: no
// curses here, the terminal driver turns the result into curses calls.

#include <cstdint>
#include <map>
#include <ostream>
#include <utility>

#include "tui/screen/cell_buffer.h"

namespace tui {

// The colour depth a driver reports, from what the terminal offers: 2 (monochrome: no
// colours or fewer than 8), 8, 16 or 256.
int colorDepth(bool hasColors, int terminalColors);

// The ANSI number (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
// 8 to 15 their bright forms) of PC colour `pc` (0 to 15: 0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown, 7 light gray, 8 dark gray, ... 15 white).
int pcToAnsi(int pc);

enum StyleFlag : std::uint8_t { stBold = 1, stReverse = 2, stUnderline = 4 };

struct TermStyle {
  int fg = -1;  // ANSI colour, -1 on a monochrome terminal
  int bg = -1;
  std::uint8_t flags = 0;  // StyleFlag bits
  friend bool operator==(const TermStyle&, const TermStyle&) = default;
};

std::ostream& operator<<(std::ostream& os, const TermStyle& s);

// The style of attribute `attr` on a terminal of colour depth `depth` (see colorDepth):
// - 16 and 256: foreground = low nibble, background = high nibble, the blink bit shown as a
//   bright background, no flags;
// - 8: the dim forms of both colours, a bright foreground as bold;
// - 2: reverse when the background is lighter than the foreground, else bold for a bright
//   foreground and underline for foreground blue (1 or 9) on black, as a PC monochrome
//   adapter shows them.
TermStyle styleFor(Attr attr, int depth);

// Colour pairs, allocated as (fg, bg) combinations are first used. Pair 0 is the terminal's
// own default and never handed out; pairs run from 1 to maxPairs - 1.
class ColorPairs {
 public:
  explicit ColorPairs(int maxPairs) : maxPairs_(maxPairs) {}

  struct Lookup {
    int pair = 0;
    bool isNew = false;  // the caller must define the pair (init_pair) before using it
  };

  // The pair for (fg, bg). When every pair is taken, the closest pair already defined: one
  // with the same background, else one with the same foreground, else pair 0.
  Lookup pairFor(int fg, int bg);

  int used() const { return static_cast<int>(pairs_.size()); }
  // Forgets every pair (after the terminal has been set up anew).
  void clear() { pairs_.clear(); }

 private:
  int maxPairs_;
  std::map<std::pair<int, int>, int> pairs_;
};

}  // namespace tui
