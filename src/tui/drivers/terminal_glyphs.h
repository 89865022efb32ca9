#pragma once
// How code page 437 bytes can be shown on a terminal whose locale is not UTF-8: box lines,
// blocks and a few symbols through the terminal's line-drawing set, everything else as the
// closest plain ASCII character. No byte ever goes out as a control character. The screen
// writer shows the solid blocks (isSolidBlock) as coloured blanks rather than either.

#include <cstdint>

namespace tui {

// The line-drawing character (its letter in the VT100 alternate set, as curses names them:
// 'x' vertical line, 'q' horizontal line, 'l' 'k' 'm' 'j' corners, 'a' checkerboard,
// '0' block, ...) that best shows byte `b`, or 0 when there is none.
char lineDrawingOf(std::uint8_t b);

// A printable ASCII character (0x20 to 0x7E) for byte `b`: the byte itself for ASCII, the
// base letter for accented ones, a look-alike or '?' for the rest; also the fallback for
// a byte whose line-drawing character the terminal lacks.
char asciiOf(std::uint8_t b);

// True for the full block, the left and right half blocks (219, 221, 222) and the small
// square (254): scroll bar thumbs, icons and the ends of a history button. Without Unicode
// they are shown as a blank in the character's colour (reverse video on a monochrome screen),
// so that the screen reads as it does with the glyphs. The lower and upper half blocks (220,
// 223), which draw a button's shadow in half a row, are not: a whole cell in the shadow's
// colour would double the shadow's height. They take the line-drawing set's scan lines, and
// without one a blank in the cell's background, so that no shadow shows where the PC shows
// half of one.
bool isSolidBlock(std::uint8_t b);

}  // namespace tui
