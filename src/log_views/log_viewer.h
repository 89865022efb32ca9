#pragma once
// The scrolling view of a log window. It keeps the log open and holds an index of where its
// lines start (LineIndex), not its text: the rows it shows are read from the file when they
// come into view. Any text file is shown the same way.
//
// The index is built by one pass over the file, in slices of a fixed number of bytes in the
// program's idle time, so that a window on a file of any size and content (one without a line
// end too) shows its first screen at once and can be scrolled and closed meanwhile; until the
// pass is over, the vertical range counts the lines found so far and estimates the rest from
// the bytes still to go. Nothing is shown that the pass could still find to lie after a
// Ctrl+Z: Ctrl+PgDn, or a move further than the lines counted, shows its lines once the pass
// has got there (at once when that takes no longer than a slice). The window follows its log: a
// line the program appends shows at once, and a change by another program within a second (grown:
// the new lines appear; cut short or replaced: read again from the start, keeping the place as far
// as the new text allows; gone: the window keeps what it showed).

#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "logs/line_index.h"
#include "logs/log_changes.h"
#include "sys/file_handle.h"
#include "tui/views/scroller.h"

namespace tui {
struct IdleRequest;
}

namespace qb {

class LogViewer : public tui::Scroller {
 public:
  // A viewer on `bounds` that follows the two bars (either may be null) and shows the file
  // `fileName`, opened at once by LoadLines. Its right and bottom edges follow its window's.
  LogViewer(const tui::Rect& bounds, tui::ScrollBar* hbar, tui::ScrollBar* vbar,
            std::string_view fileName);
  ~LogViewer() override;
  LogViewer(const LogViewer&) = delete;
  LogViewer& operator=(const LogViewer&) = delete;

  // Opens the file `fileName` (read-only through os(), never through a symbolic link, only a
  // regular file) and starts its index: the first screen is read, and the pass's first part
  // (pacing.first); the rest follows in the idle time. The scroll limit is the longest line
  // found (at most 255) by the lines found or estimated. When the file cannot be opened,
  // reports "Cannot open file " + ShownPath(fileName) + "." and leaves Readable false and the
  // limit (0, 0). The bars get the limit when the viewer is next exposed.
  void LoadLines(std::string_view fileName);

  // Looks at the file now, as the idle time does every half second: takes in what was
  // appended, reads it again when it was cut short or replaced, and keeps what it shows when
  // the file is gone (without a message, also when a new file there cannot be opened).
  void followFile();

  // Row r shows the line delta.y + r from column delta.x on, blanks behind it, all in colour 1.
  void draw(tui::Canvas& c) override;
  // The idle broadcast: a slice of the pass, or the look at the file when one is due.
  void handleEvent(tui::Event& e) override;
  // After the scroller's own handling, hands the limit to the bars whenever the viewer
  // becomes exposed.
  void setState(std::uint16_t flags, bool enable) override;
  // A new size (zoom, resize) shows more or fewer rows from the same top line, moved up only
  // when the rows below it would stay empty while lines above are not shown (the offset kept
  // within the new range), also when the last line was on screen.
  void changeBounds(const tui::Rect& r) override;
  // Readable; but always true for close and quit, so that a window whose file could not be
  // read can still be closed and never holds up the program's end.
  bool valid(tui::Command c) override;

  // The index of the file shown (null while no file is open).
  const LineIndex* index() const { return index_.get(); }
  // The lines on the rows, from the top row on.
  const std::vector<IndexedLine>& rows() const { return rows_; }

  std::string FileName;   // the file shown, as given
  bool Readable = false;  // the file could be opened as a text file

  // How the work is spread over time: the pass runs for at most `first` before the first
  // screen and `slice` in each idle time (reading `step` bytes between looks at the clock,
  // at least one step each time), and the file is looked at every `check`. The standard
  // pacing reads one step (1 MiB, a fraction of a millisecond) before the first screen, so
  // that a log of that size is shown whole at once and a longer one shows its first screen
  // without waiting. Tests change them.
  struct Pacing {
    std::chrono::steady_clock::duration first, slice;
    std::size_t step;
    std::chrono::steady_clock::duration check;
    // How long the pass over a file read again may go on before the first screen, to find
    // the line that was at the top.
    std::chrono::steady_clock::duration keep;
  };
  static constexpr Pacing StandardPacing = {
      std::chrono::milliseconds(0), std::chrono::milliseconds(8), std::size_t{1} << 20,
      std::chrono::milliseconds(500), std::chrono::milliseconds(100)};
  static Pacing pacing;

 protected:
  // A move of the vertical bar: to a line the pass has found, by lines from the top row when
  // the bar moved by at most a page, or (to the end, or a long way into the part the pass has
  // not reached) there once the pass has got there.
  void scrollDraw() override;

 private:
  // The top row's line: where it starts, and its number when known (-1 while the pass has not
  // got there).
  struct Top {
    off_t start = 0;
    std::int64_t line = 0;
  };

  // Opens FileName and builds a new index; false (and nothing changed) when it cannot be
  // opened.
  bool openFile();
  // A new index over the open file, showing line `line` at the top (the end when `atEnd`).
  void rebuild(std::int64_t line, bool atEnd);
  // Runs the pass for at most `time`, and in the idle time no longer than until an event
  // waits; true when it did any work.
  bool runPass(std::chrono::steady_clock::duration time, const tui::IdleRequest* idle = nullptr);
  // Reads the rows from the top line (or the last rows, at the end) and notes whether the
  // last line is on screen. Without memory for them (std::bad_alloc) the rows and the place
  // stay as they were.
  void refreshRows();
  // refreshRows' reading, into the empty rows.
  void readRows();
  // Gives the top line its number once the pass has found it.
  void resolveTop();
  // The lines of the text: counted, or while the pass runs counted and estimated.
  std::int64_t totalLines() const;
  // The vertical bar's value for the present top line.
  int shownValue() const;
  int maxValue() const;
  // Moves the top row to line `value` of the bar, from `from`.
  void moveTo(int value, int from);
  // Moves the top row by `lines` lines (either way) from where it is.
  void moveBy(int lines);
  // Puts the line the window is bound for (target_) on the top row once the pass has counted
  // it, or the end once the pass is over with fewer lines.
  void settle();
  // Sets the limit (and, once exposed, the bars) from what is known now.
  void updateLimit();
  bool sameFile(const struct stat& st) const;
  void noteFile(const struct stat& st);

  FileHandle file_;
  std::unique_ptr<LineIndex> index_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  off_t size_ = -1;
  timespec mtime_{};
  Top top_;
  // The last line stays on the bottom row (or all lines are shown); while the pass is not
  // over, the window goes there once it is.
  bool atEnd_ = false;
  std::int64_t target_ = -1;  // the line bound for the top row once the pass counts it
  std::vector<IndexedLine> rows_;
  std::size_t longestShown_ = 0;
  bool settingBars_ = false;
  std::chrono::steady_clock::time_point nextCheck_;
  LogChangeListener listener_;
};

}  // namespace qb
