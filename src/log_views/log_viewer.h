#pragma once
// The scrolling view of a log window: reads a text file once into memory and draws its lines
// from the scroll offset on. Any text file is shown the same way; the file is never touched
// again after LoadLines.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "logs/line_collection.h"
#include "tui/views/scroller.h"

namespace qb {

class LogViewer : public tui::Scroller {
 public:
  // A viewer on `bounds` that follows the two bars (either may be null) and shows the file
  // `fileName`, read at once by LoadLines. Its right and bottom edges follow its window's.
  LogViewer(const tui::Rect& bounds, tui::ScrollBar* hbar, tui::ScrollBar* vbar,
            std::string_view fileName);
  ~LogViewer() override;
  LogViewer(const LogViewer&) = delete;
  LogViewer& operator=(const LogViewer&) = delete;

  // Reads the file `fileName` (opened read-only through os()) into a new Lines, replacing
  // the old ones, and stores the scroll limit: the longest line's length (at most 255) by
  // the number of lines. Reading stops quietly once Lines would pass `budget` bytes. When
  // the file cannot be opened, reports "Cannot open file " + fileName + "." and leaves
  // Readable false, Lines empty and the limit (0, 0). The bars get the limit when the
  // viewer is next exposed.
  void LoadLines(std::string_view fileName, std::size_t budget = LineBudget);

  // Row r shows line delta.y + r from column delta.x on, blanks behind it, all in colour 1.
  void draw(tui::Canvas& c) override;
  // After the scroller's own handling, hands the stored limit to the bars whenever the
  // viewer becomes exposed.
  void setState(std::uint16_t flags, bool enable) override;
  // Readable; but always true for close and quit, so that a window whose file could not be
  // read can still be closed and never holds up the program's end.
  bool valid(tui::Command c) override;

  std::string FileName;                   // the file shown, as given
  std::unique_ptr<LineCollection> Lines;  // line k of the file is Lines->line(k - 1)
  bool Readable = false;                  // the file could be opened as a text file
};

}  // namespace qb
