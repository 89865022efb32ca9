#pragma once
// The cell buffer: a grid of character bytes (code page 437) with their PC attribute
// bytes (low nibble foreground colour, high nibble background colour).

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tui/screen/geometry.h"

namespace tui {

using Attr = std::uint8_t;

struct Cell {
  std::uint8_t ch = ' ';
  Attr attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

std::ostream& operator<<(std::ostream& os, const Cell& c);

class CellBuffer {
 public:
  CellBuffer() = default;
  CellBuffer(int width, int height, Cell fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  Rect extent() const { return {0, 0, width_, height_}; }

  // Resizes to width x height; the content is reset to `fill`.
  void resize(int width, int height, Cell fill = {});

  // Cells outside the buffer read as a blank and are not written.
  Cell at(int x, int y) const;
  void set(int x, int y, Cell c);
  Cell* row(int y) { return &cells_[static_cast<size_t>(y) * width_]; }
  const Cell* row(int y) const { return &cells_[static_cast<size_t>(y) * width_]; }

  // The buffer as UTF-8 text, each byte shown as its code page 437 glyph, rows joined by
  // '\n'; rowText is one row of it, rowBytes one row of the bytes themselves.
  std::string toText() const;
  std::string rowText(int y) const;
  std::string rowBytes(int y) const;
  // Rows of attribute bytes as two hex digits a cell, separated by blanks.
  std::string toAttrs() const;
  std::string rowAttrs(int y) const;

  friend bool operator==(const CellBuffer&, const CellBuffer&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace tui
