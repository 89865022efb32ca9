#pragma once
// A view's window onto the screen buffer: local coordinates, clipped to what the view
// may paint.

#include <cstdint>
#include <string_view>

#include "tui/screen/cell_buffer.h"

namespace tui {

class Canvas {
 public:
  // `origin` is the global position of local (0, 0); `clip` the global area that may be
  // written.
  Canvas(CellBuffer& buffer, Point origin, Rect clip);

  // A canvas for a child at local rectangle `r`, clipped to this one.
  Canvas sub(const Rect& r) const;

  void put(int x, int y, std::uint8_t ch, Attr attr);
  void setAttr(int x, int y, Attr attr);
  Cell at(int x, int y) const;
  // Fills the local rectangle.
  void fill(const Rect& r, std::uint8_t ch, Attr attr);
  // Writes bytes from (x, y) on; returns the number of cells written (clipped or not).
  int text(int x, int y, std::string_view bytes, Attr attr);
  // Writes a text whose parts between '~' are highlighted in `hot`; the tildes take no cell.
  // Returns the number of cells used.
  int hotText(int x, int y, std::string_view text, Attr normal, Attr hot);

  Point origin() const { return origin_; }
  Rect clip() const { return clip_; }

 private:
  CellBuffer* buffer_;
  Point origin_;
  Rect clip_;
};

// The width of a text whose highlighted parts stand between '~'.
int hotTextWidth(std::string_view text);
// The highlighted letter of a '~' text (upper case), or 0.
char hotLetter(std::string_view text);
// The text without its tildes.
std::string stripTildes(std::string_view text);

}  // namespace tui
