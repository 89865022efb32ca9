#pragma once
// Turns cell buffers into the bytes that show them on a terminal: each cell's glyph (UTF-8,
// the terminal's line-drawing set, or ASCII) in its colours, and only the cells that changed
// since the frame written last. Pure: the bytes come back to the caller, who writes them.
//
// Cursor positioning and the colour sequences are those of ECMA-48 (CUP, SGR), which every
// terminal with cursor addressing that the program runs on speaks; what differs between
// terminals (colours, the line-drawing set, the clear screen) comes in the profile.

#include <array>
#include <string>

#include "tui/drivers/terminal_colors.h"
#include "tui/screen/cell_buffer.h"

namespace tui {

struct ScreenProfile {
  ColorMode colors = ColorMode::Ansi16;
  // Glyphs go out as UTF-8; otherwise box lines through the line-drawing set (where the
  // terminal has one), blocks as coloured blanks and everything else as ASCII.
  bool utf8 = true;
  // Switching the line-drawing set on and off, and the terminal's character for each
  // VT100 line-drawing letter (0 where it has none): the description's acsc pairs.
  std::string enterLineDrawing, exitLineDrawing;
  std::array<char, 128> lineDrawing{};
  // Clears the screen and homes the cursor.
  std::string clear = "\x1b[H\x1b[2J";
  // False on terminals where writing the bottom right cell scrolls the screen (automatic
  // margins without the eat-newline glitch): that cell is then left alone.
  bool lastCellSafe = true;
};

// Appends the sequence (CUP) that puts the cursor on cell (x, y), 0-based.
void appendCursorMove(std::string& out, int x, int y);

// The lineDrawing table of a description's acsc string (pairs of VT100 letter, terminal
// character).
std::array<char, 128> parseLineDrawingPairs(const std::string& acsc);

class ScreenWriter {
 public:
  explicit ScreenWriter(ScreenProfile profile);

  const ScreenProfile& profile() const { return profile_; }

  // The bytes that turn what the terminal shows into the top left `width` x `height` cells of
  // `screen`: the first time, after invalidate() and after a change of size the screen is
  // cleared and every cell written, otherwise only the cells that differ from the frame
  // written last. Leaves the line-drawing set off; the cursor stands wherever the last cell
  // left it. The bytes are the writer's own buffer, valid until the next update, which the
  // caller may append to: its room is kept from frame to frame, so that a frame needs no new
  // memory once one of its size was written. When memory runs out (std::bad_alloc) nothing
  // counts as written and the next update repaints everything, so that no cell the terminal
  // never got is taken for shown.
  std::string& update(const CellBuffer& screen, int width, int height);
  std::string& update(const CellBuffer& screen) {
    return update(screen, screen.width(), screen.height());
  }

  // Forgets what the terminal shows (after a resize, a stop or anything else that may have
  // changed it): the next update repaints everything.
  void invalidate() { valid_ = false; }

 private:
  struct Glyph {
    std::string text;
    bool lineDrawing = false;
    bool block = false;  // a blank in the character's colour
  };
  Glyph makeGlyph(std::uint8_t ch) const;

  ScreenProfile profile_;
  std::array<Glyph, 256> glyphs_;
  CellBuffer last_;
  bool valid_ = false;
  bool styleKnown_ = false;
  TermStyle style_;
  std::string out_;

  void write(const CellBuffer& screen, int width, int height);
};

}  // namespace tui
