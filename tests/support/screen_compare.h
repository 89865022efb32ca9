#pragma once
// Whole-screen comparisons for headless screen tests: a test writes the rows it expects as the
// user sees them, and a failure shows the expected and the actual rows with the differing ones
// marked.
//
//   expectScreen(driver, Rect{10, 5, 70, 19}, R"(
//   ╔════════════════════════ About ═══════════════════════════╗
//   ║                                                          ║
//   ...
//   )");
//
// The text is one line a screen row, UTF-8 as the terminal shows the code page 437 bytes. A
// first and a last line that are empty (the ends of a raw string literal) are left out, and
// trailing blanks count for nothing: a row matches when it equals the screen row once both are
// cut after their last non-blank. The text must have exactly as many rows as the area.

#include <string_view>
#include <utility>
#include <vector>

#include "tui/drivers/headless_driver.h"
#include "tui/screen/cell_buffer.h"
#include "tui/screen/geometry.h"

namespace tui {

// Whole screen rows `top` to `bottom` - 1 (half-open, as Rect).
struct Rows {
  int top, bottom;
};

// Compares the whole screen, the rows top..bottom - 1, or the rectangle `area`.
void expectScreen(const CellBuffer& screen, std::string_view rows,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());
void expectScreen(const CellBuffer& screen, Rows range, std::string_view rows,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());
void expectScreen(const CellBuffer& screen, Rect area, std::string_view rows,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());
void expectScreen(const HeadlessDriver& driver, std::string_view rows,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());
void expectScreen(const HeadlessDriver& driver, Rows range, std::string_view rows,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());
void expectScreen(const HeadlessDriver& driver, Rect area, std::string_view rows,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());

// One letter a cell and what attribute it stands for, e.g. {{'.', normal}, {'h', hotLetter}}.
using AttrLegend = std::vector<std::pair<char, Attr>>;

// Compares the attributes of the rectangle `area`: `rows` holds one letter a cell, each letter
// standing for the attribute the legend gives it (empty first and last lines left out, as
// above; rows are compared whole). On failure the actual rows are shown in the same letters,
// '?' for an attribute the legend lacks, with those attributes listed.
void expectAttrs(const CellBuffer& screen, Rect area, std::string_view rows,
                 const AttrLegend& legend, const char* file = __builtin_FILE(),
                 int line = __builtin_LINE());
void expectAttrs(const HeadlessDriver& driver, Rect area, std::string_view rows,
                 const AttrLegend& legend, const char* file = __builtin_FILE(),
                 int line = __builtin_LINE());

// The cells of `area` as text rows, trailing blanks cut: what expectScreen compares.
std::string screenText(const CellBuffer& screen, Rect area);

}  // namespace tui
