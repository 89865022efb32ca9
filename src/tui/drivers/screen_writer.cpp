/*
 * Each of the 256 character bytes is turned into its terminal text once, at construction, so that
 * drawing a frame only looks glyphs up. A frame is then built by comparing the screen with the
 * copy kept from the frame before and appending, for each cell to be sent, whatever cursor move,
 * colour change and character set switch it needs ahead of its glyph. The copy and the last
 * colours carry over between frames, so the output of each update must reach the terminal in
 * order.
 */
#include "tui/drivers/screen_writer.h"

#include <algorithm>
#include <new>

#include "codepage/cp437.h"
#include "tui/drivers/terminal_glyphs.h"

namespace tui {

namespace {

// A block shown as a blank: its character colour becomes the background.
Attr blockAttr(Attr a) {
  // The nibbles swap: 0x1E, yellow on blue, becomes 0xE1, so the blank is filled with the block's
  // yellow.
  return static_cast<Attr>(((a & 0x0F) << 4) | (a >> 4));
}

}  // namespace

void appendCursorMove(std::string& out, int x, int y) {
  out += "\x1b[";
  out += std::to_string(y + 1);
  out += ';';
  out += std::to_string(x + 1);
  out += 'H';
}

std::array<char, 128> parseLineDrawingPairs(const std::string& acsc) {
  std::array<char, 128> table{};
  // An unpaired last character is ignored, and a letter given twice keeps its later pair.
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(acsc[i]);
    if (letter < 128) table[letter] = acsc[i + 1];
  }
  return table;
}

ScreenWriter::ScreenWriter(ScreenProfile profile) : profile_(std::move(profile)) {
  for (int b = 0; b < 256; ++b) glyphs_[b] = makeGlyph(static_cast<std::uint8_t>(b));
}

ScreenWriter::Glyph ScreenWriter::makeGlyph(std::uint8_t ch) const {
  Glyph g;
  if (profile_.utf8) {
    codepage::appendUtf8(g.text, codepage::cp437ToUnicode(ch));
    return g;
  }
  if (isSolidBlock(ch)) {
    g.text.assign(1, ' ');  // (assigning a literal here trips a false -Wrestrict at -O2)
    g.block = true;
    return g;
  }
  if (const char letter = lineDrawingOf(ch); letter != 0 && !profile_.enterLineDrawing.empty()) {
    // A letter the terminal has no character for falls through to the ASCII form below.
    if (const char c = profile_.lineDrawing[static_cast<unsigned char>(letter)]; c != 0) {
      g.text = std::string(1, c);
      g.lineDrawing = true;
      return g;
    }
  }
  g.text = std::string(1, asciiOf(ch));
  return g;
}

std::string& ScreenWriter::update(const CellBuffer& screen, int width, int height) {
  out_.clear();
  try {
    write(screen, width, height);
  } catch (const std::bad_alloc&) {
    // By now last_ may hold cells whose bytes are about to be thrown away, so it can no longer be
    // compared against.
    invalidate();
    out_.clear();
    throw;
  }
  return out_;
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one branch per change of cell
void ScreenWriter::write(const CellBuffer& screen, int width, int height) {
  std::string& out = out_;
  width = std::clamp(width, 0, screen.width());
  height = std::clamp(height, 0, screen.height());
  const bool full = !valid_ || last_.width() != width || last_.height() != height;
  if (full) {
    out += "\x1b[0m";
    out += profile_.clear;
    last_.resize(width, height);
    styleKnown_ = false;
    valid_ = true;
  }
  bool lineDrawing = false;
  Point at{-1, -1};  // where the terminal's cursor stands, (-1, -1) when unknown
  for (int y = 0; y < height; ++y) {
    const Cell* cells = screen.row(y);
    for (int x = 0; x < width; ++x) {
      const Cell c = cells[x];
      if (!full && last_.at(x, y) == c) continue;
      // Skipped before last_.set, so that last_ does not record a cell that was not sent.
      if (!profile_.lastCellSafe && x == width - 1 && y == height - 1) continue;
      last_.set(x, y, c);
      const Glyph& g = glyphs_[c.ch];
      if (at != Point{x, y}) appendCursorMove(out, x, y);
      const TermStyle s = styleFor(g.block ? blockAttr(c.attr) : c.attr, profile_.colors);
      if (!styleKnown_ || s != style_) {
        out += sgrFor(s, profile_.colors);
        style_ = s;
        styleKnown_ = true;
      }
      // The set is switched only where it changes, so a run of box characters shares one switch.
      if (g.lineDrawing != lineDrawing) {
        out += g.lineDrawing ? profile_.enterLineDrawing : profile_.exitLineDrawing;
        lineDrawing = g.lineDrawing;
      }
      out += g.text;
      // After the last column the cursor waits at the margin: its place is not known.
      at = x + 1 < width ? Point{x + 1, y} : Point{-1, -1};
    }
  }
  // The next frame starts out assuming the set is off.
  if (lineDrawing) out += profile_.exitLineDrawing;
}

}  // namespace tui
