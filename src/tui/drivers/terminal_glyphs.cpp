#include "tui/drivers/terminal_glyphs.h"

namespace tui {

namespace {

// Line-drawing letters of bytes 176 to 223 (shades, box lines, blocks); double lines are
// shown as single ones, which is all the VT100 set has. The lower and upper half blocks (220,
// 223), a button's shadow beside and below it, become the set's scan lines 9 and 1: a thin
// shadow at the cell's bottom or top, where a full block would make the half row a slab.
constexpr char kBoxLines[] =
    "aaa"                // 176-178 shades
    "xuuukkuxkjjjk"      // 179-191
    "mvwtqntt"           // 192-199
    "mlvwtqnvvwwmmllnn"  // 200-216
    "jl"                 // 217-218
    "0s00o";             // 219-223 blocks
static_assert(sizeof kBoxLines == 48 + 1);

// ASCII look-alikes of bytes 128 to 255.
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"  // 128-143
    "EaAooouuyOUcLYPf"  // 144-159
    "aiounNao?--?"
    "?!<>"               // 160-175
    ":::"                // 176-178 shades
    "|++++++|++++"       // 179-190
    "+++++-++++++++=+"   // 191-206
    "++++++++++++"       // 207-218
    "# ## "              // 219-223 blocks; a half block's shadow half left out
    "aBGpEsutOOOd8oen"   // 224-239
    "=+><()/~o..vn2# ";  // 240-255
static_assert(sizeof kHighAscii == 128 + 1);

}  // namespace

char lineDrawingOf(std::uint8_t b) {
  if (b >= 176 && b <= 223) return kBoxLines[b - 176];
  switch (b) {
    case 4:
      return '`';  // diamond
    case 7:
      return '~';  // bullet
    case 24:
      return '-';  // arrow up
    case 25:
      return '.';  // arrow down
    case 26:
      return '+';  // arrow right
    case 27:
      return ',';  // arrow left
    case 156:
      return '}';  // pound sign
    case 227:
      return '{';  // pi
    case 241:
      return 'g';  // plus-minus
    case 242:
      return 'z';  // greater or equal
    case 243:
      return 'y';  // less or equal
    case 248:
      return 'f';  // degree
    case 249:
      return '~';  // bullet operator
    default:
      return 0;
  }
}

char asciiOf(std::uint8_t b) {
  if (b >= 32 && b < 127) return static_cast<char>(b);
  if (b >= 128) return kHighAscii[b - 128];
  switch (b) {
    case 0:
      return ' ';
    case 4:
    case 7:
    case 9:
      return '*';
    case 16:
    case 26:
      return '>';
    case 17:
    case 27:
      return '<';
    case 24:
    case 30:
      return '^';
    case 25:
    case 31:
      return 'v';
    case 18:
    case 29:
      return '|';
    default:
      return '?';
  }
}

bool isSolidBlock(std::uint8_t b) {
  return b == 219 || b == 221 || b == 222 || b == 254;
}

}  // namespace tui
