#include "tui/drivers/terminal_colors.h"

namespace tui {

namespace {

// The PC's colour order puts blue at 1 and red at 4; ANSI the other way round.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Luminance of the sixteen PC colours (0.299 R + 0.587 G + 0.114 B of their RGB values),
// for deciding which of two colours is the light one on a monochrome screen.
constexpr int kLuminance[16] = {0,  19,  100, 119, 51,  70,  101, 170,
                                85, 104, 185, 204, 136, 155, 236, 255};

}  // namespace

int colorDepth(bool hasColors, int terminalColors) {
  if (!hasColors || terminalColors < 8) return 2;
  if (terminalColors < 16) return 8;
  if (terminalColors < 256) return 16;
  return 256;
}

int pcToAnsi(int pc) {
  return kPcToAnsi[pc & 7] + (pc & 8);
}

std::ostream& operator<<(std::ostream& os, const TermStyle& s) {
  os << "{fg " << s.fg << " bg " << s.bg;
  if (s.flags & stBold) os << " bold";
  if (s.flags & stReverse) os << " reverse";
  if (s.flags & stUnderline) os << " underline";
  return os << "}";
}

TermStyle styleFor(Attr attr, int depth) {
  const int fg = attr & 0x0F;
  const int bg = attr >> 4;  // with the blink bit: a bright background
  TermStyle s;
  if (depth >= 16) {
    s.fg = pcToAnsi(fg);
    s.bg = pcToAnsi(bg);
  } else if (depth >= 8) {
    s.fg = pcToAnsi(fg & 7);
    s.bg = pcToAnsi(bg & 7);
    if (fg & 8) s.flags |= stBold;
  } else if (kLuminance[bg] > kLuminance[fg]) {
    s.flags |= stReverse;
  } else {
    if (fg & 8) s.flags |= stBold;
    if ((fg & 7) == 1 && bg == 0) s.flags |= stUnderline;
  }
  return s;
}

ColorPairs::Lookup ColorPairs::pairFor(int fg, int bg) {
  const auto key = std::make_pair(fg, bg);
  if (auto it = pairs_.find(key); it != pairs_.end()) return {it->second, false};
  const int next = static_cast<int>(pairs_.size()) + 1;
  if (next < maxPairs_) {
    pairs_.emplace(key, next);
    return {next, true};
  }
  // Out of pairs: the background matters most for legibility of whole areas.
  for (const auto& [k, pair] : pairs_)
    if (k.second == bg) return {pair, false};
  for (const auto& [k, pair] : pairs_)
    if (k.first == fg) return {pair, false};
  return {0, false};
}

}  // namespace tui
