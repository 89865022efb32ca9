#include "tui/drivers/terminal_colors.h"

#include <array>

namespace tui {

namespace {

// The PC's colour order puts blue at 1 and red at 4; ANSI the other way round.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<std::uint32_t, 16> kPcRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The nearest fixed entries of the 256-colour palette: the cube's levels are 0, 95, 135,
// 175, 215, 255 (so $AA becomes 175 and $55 95), the gray ramp runs 8, 18, ... 238 (so
// $AAAAAA becomes 168 and $555555 88). Black and white are exact.
constexpr std::array<int, 16> kPcTo256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                          240, 63, 83, 87, 203, 207, 227, 231};

// Luminance of the sixteen PC colours (0.299 R + 0.587 G + 0.114 B of their RGB values),
// for deciding which of two colours is the light one on a monochrome screen.
constexpr int kLuminance[16] = {0,  19,  100, 119, 51,  70,  101, 170,
                                85, 104, 185, 204, 136, 155, 236, 255};

// A colour of its own (green, cyan, red, magenta, brown or yellow): what palettes give hot
// letters and other marks, as against the black, gray, white and blue of plain text.
bool chromatic(int pc) {
  const int hue = pc & 7;
  return hue >= 2 && hue <= 6;
}

// Bold, reverse and underline for character colour `fg` on background `bg` without colours.
// Dark text on a light ground (a gray or white background, or one lighter than the text) is
// reverse video. A bright character colour is bold, except white on a coloured background,
// which is a palette's plain text there (a selected menu item, a focused button, an input
// line) beside the marks in yellow or green. A chromatic character colour is underlined in
// reverse video and on black, so that a red hot letter in a gray menu bar, or a yellow one on
// black, stays marked; on a coloured background it is only bold, as a window's yellow text is.
// Blue on black is underlined, as a PC monochrome adapter shows it.
std::uint8_t monochromeFlags(int fg, int bg) {
  const bool reverse = (bg & 7) == 7 || kLuminance[bg] > kLuminance[fg];
  const bool bright = (fg & 8) != 0 && fg != 8;
  const bool colouredGround = (bg & 7) != 0 && (bg & 7) != 7;
  std::uint8_t flags = reverse ? stReverse : 0;
  if (bright && (reverse || fg != 15 || !colouredGround)) flags |= stBold;
  if (chromatic(fg) && (reverse || (bg & 7) == 0)) flags |= stUnderline;
  if ((fg & 7) == 1 && bg == 0) flags |= stUnderline;
  return flags;
}

int colorNumber(int pc, ColorMode mode) {
  switch (mode) {
    case ColorMode::Indexed256:
      return pcTo256(pc);
    case ColorMode::Direct:
      return static_cast<int>(pcRgb(pc));
    default:
      return pcToAnsi(pc);
  }
}

void appendColor(std::string& out, int color, bool background, ColorMode mode) {
  if (color < 0) return;
  const int base = background ? 40 : 30;
  switch (mode) {
    case ColorMode::Monochrome:
      return;
    case ColorMode::Ansi8:
    case ColorMode::Ansi16:
    case ColorMode::PcPalette:
      out += ';';
      out += std::to_string(color < 8 ? base + color : base + 60 + (color - 8));
      return;
    case ColorMode::Indexed256:
      out += background ? ";48;5;" : ";38;5;";
      out += std::to_string(color);
      return;
    case ColorMode::Direct:
      out += background ? ";48;2;" : ";38;2;";
      out += std::to_string((color >> 16) & 0xFF) + ';' + std::to_string((color >> 8) & 0xFF) +
             ';' + std::to_string(color & 0xFF);
      return;
  }
}

}  // namespace

int colorDepth(bool hasColors, int terminalColors) {
  if (!hasColors || terminalColors < 8) return 2;
  if (terminalColors < 16) return 8;
  if (terminalColors < 256) return 16;
  return 256;
}

ColorMode chooseColorMode(int colors, bool rgb, bool canChange, std::string_view colorterm,
                          std::string_view noColor) {
  if (!noColor.empty() || colors < 8) return ColorMode::Monochrome;
  if (rgb || colors >= 0x1000000 || colorterm == "truecolor" || colorterm == "24bit")
    return ColorMode::Direct;
  if (colors >= 256) return canChange ? ColorMode::PcPalette : ColorMode::Indexed256;
  return colors >= 16 ? ColorMode::Ansi16 : ColorMode::Ansi8;
}

int depthOf(ColorMode mode) {
  switch (mode) {
    case ColorMode::Monochrome:
      return 2;
    case ColorMode::Ansi8:
      return 8;
    case ColorMode::Ansi16:
      return 16;
    default:
      return 256;
  }
}

int pcToAnsi(int pc) {
  return kPcToAnsi[pc & 7] + (pc & 8);
}

std::uint32_t pcRgb(int pc) {
  return kPcRgb[static_cast<std::size_t>(pc & 15)];
}

int pcTo256(int pc) {
  return kPcTo256[static_cast<std::size_t>(pc & 15)];
}

std::ostream& operator<<(std::ostream& os, const TermStyle& s) {
  os << "{fg " << s.fg << " bg " << s.bg;
  if (s.flags & stBold) os << " bold";
  if (s.flags & stReverse) os << " reverse";
  if (s.flags & stUnderline) os << " underline";
  return os << "}";
}

TermStyle styleFor(Attr attr, ColorMode mode) {
  const int fg = attr & 0x0F;
  const int bg = attr >> 4;  // with the blink bit: a bright background
  TermStyle s;
  if (mode == ColorMode::Ansi8) {
    s.fg = pcToAnsi(fg & 7);
    s.bg = pcToAnsi(bg & 7);
    if (fg & 8) s.flags |= stBold;
  } else if (mode != ColorMode::Monochrome) {
    s.fg = colorNumber(fg, mode);
    s.bg = colorNumber(bg, mode);
  } else {
    s.flags = monochromeFlags(fg, bg);
  }
  return s;
}

TermStyle styleFor(Attr attr, int depth) {
  return styleFor(attr, depth >= 16  ? ColorMode::Ansi16
                        : depth >= 8 ? ColorMode::Ansi8
                                     : ColorMode::Monochrome);
}

std::string sgrFor(const TermStyle& style, ColorMode mode) {
  std::string out = "\x1b[0";
  if (style.flags & stBold) out += ";1";
  if (style.flags & stUnderline) out += ";4";
  if (style.flags & stReverse) out += ";7";
  appendColor(out, style.fg, false, mode);
  appendColor(out, style.bg, true, mode);
  out += 'm';
  return out;
}

}  // namespace tui
