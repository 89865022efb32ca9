/*
 * Turns screen cells and the rows a test wrote into two lists of strings and compares them row by
 * row. The text check and the attribute check each build their own lists, then hand them to one
 * shared routine, which stays silent on a match and otherwise raises a single non-fatal failure at
 * the caller's file and line. The overloads for drivers and row ranges only work out the buffer
 * and the rectangle.
 */
#include "support/screen_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codepage/cp437.h"

namespace tui {

namespace {

// The lines of a text, its empty first and last line left out.
std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = text.find('\n', at);
    lines.emplace_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  // One row at most goes from each end: "\n  ab\n\n" splits into "", "  ab", "", "" and leaves "
  // ab" and "". The first row must be truly empty, while the last may hold blanks. An empty text
  // ends up with no rows at all.
  if (lines.size() > 1 && lines.front().empty()) lines.erase(lines.begin());
  if (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
  return lines;
}

std::string trimmed(std::string s) {
  // For a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // row goes.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The number of characters of a UTF-8 text.
std::size_t glyphs(std::string_view s) {
  // Continuation bytes look like 10xxxxxx; counting the other bytes makes "║", three bytes long,
  // count as 1.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string cellsOf(const CellBuffer& screen, int x, int y, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += static_cast<char>(screen.at(x + i, y).ch);
  return codepage::cp437ToUtf8(bytes);
}

std::string padded(const std::string& s, std::size_t width) {
  // Measured in characters, because a byte count would pad rows with line-drawing characters too
  // little. A row wider than the area is left uncut.
  const std::size_t n = glyphs(s);
  return n < width ? s + std::string(width - n, ' ') : s;
}

std::string describe(Rect area) {
  // The lower right corner is exclusive, hence the - 1: Rect{10, 5, 70, 19} reads "rows 5..18,
  // columns 10..69".
  std::ostringstream os;
  os << "rows " << area.a.y << ".." << area.b.y - 1 << ", columns " << area.a.x << ".."
     << area.b.x - 1;
  return os.str();
}

std::string hex(int a) {
  char b[8];
  std::snprintf(b, sizeof b, "%02X", a);
  return b;
}

// Both sets of rows, one after the other, the rows that differ marked with '*'.
std::string report(Rect area, const std::vector<std::string>& expected,
                   const std::vector<std::string>& actual, const std::vector<bool>& differs) {
  const auto width = static_cast<std::size_t>(area.b.x - area.a.x);
  std::ostringstream os;
  auto show = [&](const char* what, const std::vector<std::string>& rows) {
    os << what << ":\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      char number[16];
      // Numbers are screen rows, counted from the top of the area; surplus expected rows just
      // count on past its bottom.
      std::snprintf(number, sizeof number, "%3d", area.a.y + static_cast<int>(i));
      os << (i < differs.size() && differs[i] ? " * " : "   ") << number << " |"
         << padded(rows[i], width) << "|\n";
    }
  };
  show("expected", expected);
  show("actual", actual);
  return os.str();
}

// Fails at `file`:`line` unless `compared` (the expected rows as compared) equals `actual` row
// for row; the report shows `expected` as written, `what` and `notes` say what was compared.
void compareRows(const std::string& what, Rect area, const std::vector<std::string>& expected,
                 const std::vector<std::string>& compared, const std::vector<std::string>& actual,
                 const std::string& notes, const char* file, int line) {
  // Starts as all true, so a row that only one side has counts as differing. With 1 expected row
  // that matches and 2 actual ones, this ends as {false, true} and count is 1.
  std::vector<bool> differs(std::max(compared.size(), actual.size()), true);
  int count = 0;
  for (std::size_t i = 0; i < differs.size(); ++i) {
    if (i < compared.size() && i < actual.size()) differs[i] = compared[i] != actual[i];
    count += differs[i] ? 1 : 0;
  }
  if (count == 0) return;
  std::ostringstream os;
  os << what << " " << describe(area) << ": ";
  if (compared.size() != actual.size())
    os << "expected " << compared.size() << " rows for an area of " << actual.size() << "; ";
  os << count << " row(s) differ (marked *)" << notes << "\n"
     << report(area, expected, actual, differs);
  ADD_FAILURE_AT(file, line) << os.str();
}

// Each attribute by the first letter the legend gives it, so that letters of the same attribute
// compare equal; '?' for an attribute the legend lacks, '!' for a letter it lacks.
char letterOf(const AttrLegend& legend, Attr a) {
  // The first entry wins: with {'a', 7}, {'b', 7} attribute 7 gives 'a', and so does the letter
  // 'b' in canonical().
  for (const auto& [l, la] : legend)
    if (la == a) return l;
  return '?';
}
char canonical(const AttrLegend& legend, char letter) {
  // An unknown letter gives '!' and an unknown attribute '?', so the two never match each other as
  // long as the legend uses neither as a letter.
  for (const auto& [l, a] : legend)
    if (l == letter) return letterOf(legend, a);
  return '!';
}

}  // namespace

std::string screenText(const CellBuffer& screen, Rect area) {
  std::string out;
  for (int y = area.a.y; y < area.b.y; ++y) {
    // The break goes before every row but the first, so the text has no line end of its own after
    // the last row.
    if (y > area.a.y) out += '\n';
    out += trimmed(cellsOf(screen, area.a.x, y, area.b.x - area.a.x));
  }
  return out;
}

void expectScreen(const CellBuffer& screen, Rect area, std::string_view rows, const char* file,
                  int line) {
  const std::vector<std::string> expected = linesOf(rows);
  std::vector<std::string> compared;
  std::vector<std::string> actual;
  compared.reserve(expected.size());
  for (const std::string& row : expected) compared.push_back(trimmed(row));
  for (int y = area.a.y; y < area.b.y; ++y)
    actual.push_back(trimmed(cellsOf(screen, area.a.x, y, area.b.x - area.a.x)));
  compareRows("screen", area, expected, compared, actual, "", file, line);
}

void expectScreen(const CellBuffer& screen, Rows range, std::string_view rows, const char* file,
                  int line) {
  expectScreen(screen, Rect{0, range.top, screen.width(), range.bottom}, rows, file, line);
}

void expectScreen(const CellBuffer& screen, std::string_view rows, const char* file, int line) {
  expectScreen(screen, screen.extent(), rows, file, line);
}

void expectScreen(const HeadlessDriver& driver, std::string_view rows, const char* file, int line) {
  expectScreen(driver.screen(), rows, file, line);
}

void expectScreen(const HeadlessDriver& driver, Rows range, std::string_view rows, const char* file,
                  int line) {
  expectScreen(driver.screen(), range, rows, file, line);
}

void expectScreen(const HeadlessDriver& driver, Rect area, std::string_view rows, const char* file,
                  int line) {
  expectScreen(driver.screen(), area, rows, file, line);
}

void expectAttrs(const CellBuffer& screen, Rect area, std::string_view rows,
                 const AttrLegend& legend, const char* file, int line) {
  const std::vector<std::string> expected = linesOf(rows);
  std::vector<std::string> compared;
  std::vector<std::string> actual;
  std::string strays;
  for (const std::string& row : expected) {
    std::string c;
    for (char l : row) {
      // Nothing is trimmed here: a blank at the end of a row is looked up like any letter, and
      // becomes a stray if the legend lacks it.
      c += canonical(legend, l);
      if (c.back() == '!' && strays.find(l) == std::string::npos) strays += l;
    }
    compared.push_back(c);
  }
  // A set, so that an attribute found in many cells is listed once, in rising order.
  std::set<int> unknown;
  for (int y = area.a.y; y < area.b.y; ++y) {
    std::string row;
    for (int x = area.a.x; x < area.b.x; ++x) {
      row += letterOf(legend, screen.at(x, y).attr);
      if (row.back() == '?') unknown.insert(screen.at(x, y).attr);
    }
    actual.push_back(row);
  }
  std::string notes = "\nlegend:";
  for (const auto& [l, a] : legend) notes += std::string(" ") + l + "=" + hex(a);
  if (!strays.empty()) notes += "; letters without an attribute: " + strays;
  if (!unknown.empty()) {
    notes += "; not in the legend (?):";
    for (int a : unknown) notes += " " + hex(a);
  }
  // When two letters share an attribute, an unmarked row may show 'b' under expected and 'a' under
  // actual, since only the compared copy is canonical.
  compareRows("attributes of", area, expected, compared, actual, notes, file, line);
}

void expectAttrs(const HeadlessDriver& driver, Rect area, std::string_view rows,
                 const AttrLegend& legend, const char* file, int line) {
  expectAttrs(driver.screen(), area, rows, legend, file, line);
}

}  // namespace tui
