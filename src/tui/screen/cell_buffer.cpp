/*
 * Stores a screen as one row-major vector of cells and turns it into text or hex attributes. The
 * row functions read through the bounds-checked at(), so a row outside the buffer comes out as a
 * full width of default cells.
 */
#include "tui/screen/cell_buffer.h"

#include <cstdio>

#include "codepage/cp437.h"

namespace tui {

std::ostream& operator<<(std::ostream& os, const Cell& c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "{ch %u, attr $%02X}", c.ch, c.attr);
  return os << buf;
}

CellBuffer::CellBuffer(int width, int height, Cell fill) {
  resize(width, height, fill);
}

void CellBuffer::resize(int width, int height, Cell fill) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  // The cast makes the product size_t, not int. Old cells are overwritten, not moved to new
  // positions.
  cells_.assign(static_cast<size_t>(width_) * height_, fill);
}

Cell CellBuffer::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // With width 80, cell (3, 2) is at index 2 * 80 + 3 = 163.
  return cells_[static_cast<size_t>(y) * width_ + x];
}

void CellBuffer::set(int x, int y, Cell c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  cells_[static_cast<size_t>(y) * width_ + x] = c;
}

std::string CellBuffer::rowBytes(int y) const {
  std::string out;
  for (int x = 0; x < width_; ++x) out += static_cast<char>(at(x, y).ch);
  return out;
}

std::string CellBuffer::rowText(int y) const {
  return codepage::cp437ToUtf8(rowBytes(y));
}

std::string CellBuffer::toText() const {
  std::string out;
  for (int y = 0; y < height_; ++y) {
    // The break goes before each row but the first, so no newline ends the text.
    if (y) out += '\n';
    out += rowText(y);
  }
  return out;
}

std::string CellBuffer::rowAttrs(int y) const {
  std::string out;
  char buf[4];
  for (int x = 0; x < width_; ++x) {
    std::snprintf(buf, sizeof buf, "%02X", at(x, y).attr);
    if (x) out += ' ';
    out += buf;
  }
  return out;
}

std::string CellBuffer::toAttrs() const {
  std::string out;
  for (int y = 0; y < height_; ++y) {
    if (y) out += '\n';
    out += rowAttrs(y);
  }
  return out;
}

}  // namespace tui
