#include "log_views/log_viewer.h"

#include <fcntl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

#include "sys/os.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"
#include "tui/views/application.h"
#include "tui/views/scroll_bar.h"

namespace qb {

namespace {
using Clock = std::chrono::steady_clock;

// The bars count in int: of a file with more lines only the first ones can be reached.
constexpr std::int64_t MostLines = INT_MAX / 2;
// The bytes of a line until the pass has found one.
constexpr double UsualLineBytes = 77;
// A line at least this long is no sign of how long the lines after it are.
constexpr off_t LongLine = off_t{256} * 1024;

// Bytes a line in the part of `index` the pass has been through.
double BytesPerLine(const LineIndex& index) {
  const std::int64_t lines = index.lineCount();
  return lines > 0
             ? std::max(1.0, static_cast<double>(index.scannedTo()) / static_cast<double>(lines))
             : UsualLineBytes;
}
}  // namespace

LogViewer::Pacing LogViewer::pacing = LogViewer::StandardPacing;

LogViewer::LogViewer(const tui::Rect& bounds, tui::ScrollBar* hbar, tui::ScrollBar* vbar,
                     std::string_view fileName)
    : Scroller(bounds, hbar, vbar), listener_([this](const std::string&) { followFile(); }) {
  growMode = tui::gfGrowHiX | tui::gfGrowHiY;
  LoadLines(fileName);
}

LogViewer::~LogViewer() = default;

void LogViewer::LoadLines(std::string_view fileName) {
  FileName = std::string(fileName);
  Readable = openFile();
  nextCheck_ = Clock::now() + pacing.check;
  if (!Readable) {
    reporter().error("Cannot open file " + MessagePath(FileName) + ".");
    index_.reset();
    file_ = FileHandle();
    rows_.clear();
    top_ = {};
    atEnd_ = false;
    longestShown_ = 0;
    limit = {0, 0};
    return;
  }
  rebuild(0, false);
}

bool LogViewer::openFile() {
  FileHandle file = FileHandle::openData(FileName, O_RDONLY, 0, FileHandle::Links::Refuse);
  struct stat st {};
  if (!file || os().fstat(file.fd(), &st) != 0) return false;
  index_.reset();  // it reads through the descriptor about to go
  file_ = std::move(file);
  noteFile(st);
  return true;
}

bool LogViewer::sameFile(const struct stat& st) const {
  return st.st_dev == dev_ && st.st_ino == ino_;
}

void LogViewer::noteFile(const struct stat& st) {
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  size_ = st.st_size;
  mtime_ = st.st_mtim;
}

void LogViewer::rebuild(std::int64_t line, bool atEnd) {
  index_ = std::make_unique<LineIndex>(file_.fd());
  runPass(pacing.first);
  atEnd_ = atEnd;
  target_ = -1;
  top_ = {};
  if (!atEnd && line > 0) {
    // The place kept: the pass goes on to that line for a while; a line further on is shown
    // once the pass gets there.
    const Clock::time_point until = Clock::now() + pacing.keep;
    while (!index_->complete() && index_->lineCount() <= line && Clock::now() < until)
      index_->advance(pacing.step);
    target_ = line;
    settle();
  }
  refreshRows();
  updateLimit();
}

bool LogViewer::runPass(Clock::duration time, const tui::IdleRequest* idle) {
  if (!index_ || index_->complete()) return false;
  const Clock::time_point until = Clock::now() + time;
  do {
    index_->advance(pacing.step);
  } while (!index_->complete() && Clock::now() < until &&
           !(idle != nullptr && idle->eventWaiting()));
  return true;
}

void LogViewer::settle() {
  if (target_ < 0 || !index_) return;
  if (target_ < index_->lineCount()) {
    if (const std::optional<off_t> start = index_->lineStart(target_)) {
      top_ = {*start, target_};
      atEnd_ = false;
      target_ = -1;
      return;
    }
  }
  if (index_->complete()) {  // the text has fewer lines: as far as it goes
    atEnd_ = true;
    target_ = -1;
  }
}

void LogViewer::refreshRows() {
  // A read that finds no memory leaves the rows and the place as they were, so that the
  // window goes on showing what it showed.
  std::vector<IndexedLine> shown;
  shown.swap(rows_);
  const Top top = top_;
  const bool atEnd = atEnd_;
  const std::size_t longest = longestShown_;
  try {
    readRows();
  } catch (const std::bad_alloc&) {
    rows_.swap(shown);
    top_ = top;
    atEnd_ = atEnd;
    longestShown_ = longest;
    throw;
  }
}

void LogViewer::readRows() {
  longestShown_ = 0;
  if (!index_) return;
  const auto rows = static_cast<std::size_t>(std::max(1, height()));
  // The end is where the pass found it (a Ctrl+Z far up ends the text there): until the pass
  // is complete, a window bound for the end shows the rows where it is.
  const bool complete = index_->complete();
  bool fromEnd = atEnd_ && complete;
  if (!fromEnd) {
    rows_ = index_->readLines(top_.start, rows + 1);
    if (rows_.size() > rows) {
      rows_.pop_back();  // more follows the bottom row
    } else if (complete) {
      atEnd_ = true;  // the last line is on screen: it stays there as lines come
      fromEnd = rows_.size() < rows && top_.start > 0;  // too few below: to the end
    }
  }
  if (fromEnd) {
    const std::vector<off_t> starts = index_->lastLineStarts(rows);
    const off_t start = starts.empty() ? 0 : starts.front();
    if (start != top_.start) top_ = {start, start == 0 ? 0 : -1};
    rows_ = index_->readLines(start, rows);
  }
  resolveTop();
  for (const IndexedLine& l : rows_) longestShown_ = std::max(longestShown_, l.text.size());
}

void LogViewer::resolveTop() {
  if (top_.line >= 0 || !index_) return;
  if (const std::optional<std::int64_t> n = index_->lineNumber(top_.start)) top_.line = *n;
}

std::int64_t LogViewer::totalLines() const {
  if (!index_) return 0;
  std::int64_t total = index_->lineCount();
  if (!index_->complete()) {
    // The lines still to come, estimated from the bytes still to go; but none while the pass
    // is inside a line that long, as in a file without line ends: then they are counted.
    const off_t rest = size_ - index_->scannedTo();
    if (rest > 0 && index_->scannedTo() - index_->resumeAt() < LongLine)
      total += std::max<std::int64_t>(
          1, std::llround(static_cast<double>(rest) / BytesPerLine(*index_)));
    if (top_.line >= 0)
      total =
          std::max(total, top_.line + static_cast<std::int64_t>(rows_.size()) + (atEnd_ ? 0 : 1));
  }
  return std::min(total, MostLines);
}

int LogViewer::maxValue() const {
  return static_cast<int>(std::max<std::int64_t>(0, totalLines() - height()));
}

int LogViewer::shownValue() const {
  const int max = maxValue();
  if (atEnd_ || !index_) return max;
  if (target_ >= 0) return static_cast<int>(std::min<std::int64_t>(target_, max));
  if (top_.line >= 0) return static_cast<int>(std::min<std::int64_t>(top_.line, max));
  // Beyond the pass: the lines counted, and those the bytes up to the top row hold.
  const double ahead =
      static_cast<double>(top_.start - index_->scannedTo()) / BytesPerLine(*index_);
  const auto guess = index_->lineCount() + static_cast<std::int64_t>(ahead);
  return static_cast<int>(std::clamp<std::int64_t>(guess, 0, std::max(0, max - 1)));
}

void LogViewer::updateLimit() {
  limit = {static_cast<int>(std::max(index_ ? index_->longest() : 0, longestShown_)),
           static_cast<int>(totalLines())};
  if (!getState(tui::sfExposed)) return;  // the bars get it when the viewer is shown
  settingBars_ = true;
  setLimit(limit.x, limit.y);
  if (tui::ScrollBar* bar = vScrollBar())
    bar->setValue(shownValue());
  else
    delta.y = shownValue();
  Scroller::scrollDraw();
  settingBars_ = false;
  redraw();
}

void LogViewer::scrollDraw() {
  const int to = vScrollBar() ? vScrollBar()->value() : delta.y;
  if (settingBars_ || !index_ || to == delta.y) {
    Scroller::scrollDraw();
    return;
  }
  moveTo(to, delta.y);
  refreshRows();
  updateLimit();
}

void LogViewer::moveTo(int value, int from) {
  const int max = vScrollBar() ? vScrollBar()->maxValue() : maxValue();
  const int lines = value - from;
  // The rows are where the bar was, unless the window is still bound for a line or the end.
  const bool rowsAtBar = target_ < 0 && (!atEnd_ || index_->complete());
  atEnd_ = false;
  target_ = -1;
  if (value <= 0) {
    top_ = {};
    return;
  }
  if (value >= max && lines > 0) {
    // The end as the pass finds it: at once when the rest of the pass fits in a slice,
    // otherwise once the pass is over (the bar's range, counted and estimated, shows how far
    // it has come); the rows stay until then, and the keys go on being answered.
    runPass(pacing.slice);
    atEnd_ = true;
    return;
  }
  auto exact = [&](std::int64_t n) {
    const std::optional<off_t> start = index_->lineStart(n);
    if (start) top_ = {*start, n};
    return start.has_value();
  };
  if (index_->complete()) {
    if (!exact(value)) atEnd_ = true;
    return;
  }
  const std::int64_t counted = index_->lineCount();
  if (top_.line >= 0 && value < counted && exact(value)) return;
  if (rowsAtBar && std::abs(lines) <= std::max(1, height())) {
    moveBy(lines);  // read on from the rows shown, so every byte on the way is seen
    return;
  }
  if (value < counted && exact(value)) return;
  // Further than the pass has counted: the lines there are shown once it gets there. (Found by
  // the bytes ahead of the pass, they could lie after a Ctrl+Z that ends the text.)
  runPass(pacing.slice);
  target_ = value;
  settle();
}

void LogViewer::moveBy(int lines) {
  if (lines > 0) {
    const std::vector<IndexedLine> ahead =
        index_->readLines(top_.start, static_cast<std::size_t>(lines) + 1);
    if (static_cast<int>(ahead.size()) > lines)
      top_ = {ahead[static_cast<std::size_t>(lines)].start,
              top_.line >= 0 ? top_.line + lines : -1};
    else
      atEnd_ = true;
    return;
  }
  for (int k = 0; k < -lines; ++k) {
    const std::optional<off_t> before = index_->previousLineStart(top_.start);
    if (!before) break;
    top_.start = *before;
    if (top_.line > 0) --top_.line;
  }
  if (top_.start == 0) top_.line = 0;
}

void LogViewer::followFile() {
  nextCheck_ = Clock::now() + pacing.check;
  struct stat st {};
  if (os().lstat(FileName, &st) != 0) return;  // gone: what was shown stays
  const std::int64_t line = target_ >= 0 ? target_ : top_.line >= 0 ? top_.line : shownValue();
  if (!file_ || !sameFile(st)) {
    // Another file under the name: read it from the start, at the same place.
    if (!openFile()) return;
    Readable = true;
    rebuild(line, atEnd_);
    return;
  }
  struct stat now {};
  if (os().fstat(file_.fd(), &now) != 0) return;
  if (now.st_size == size_ && now.st_mtim.tv_sec == mtime_.tv_sec &&
      now.st_mtim.tv_nsec == mtime_.tv_nsec)
    return;
  // A file of another size whose text the pass has been through is still there grew (or
  // lost only what came after it). One written again at the same size was changed in place.
  const bool sameSize = now.st_size == size_;
  noteFile(now);
  if (!sameSize && index_->takeChange()) {
    runPass(pacing.slice);  // what was added, as a rule a line or two
    settle();
    refreshRows();
    updateLimit();
  } else {
    rebuild(line, atEnd_);  // cut short or rewritten
  }
}

void LogViewer::draw(tui::Canvas& c) {
  const tui::Attr normal = color(1);
  const auto column = static_cast<std::size_t>(std::max(0, delta.x));
  for (int r = 0; r < height(); ++r) {
    c.fill({0, r, width(), r + 1}, ' ', normal);
    if (static_cast<std::size_t>(r) >= rows_.size()) continue;
    const std::string& line = rows_[static_cast<std::size_t>(r)].text;
    if (column < line.size())
      c.text(0, r, std::string_view(line).substr(column, static_cast<std::size_t>(width())),
             normal);
  }
}

void LogViewer::handleEvent(tui::Event& e) {
  Scroller::handleEvent(e);
  if (e.type != tui::EventType::Broadcast || e.command != tui::cmIdle || !e.info) return;
  auto* request = static_cast<tui::IdleRequest*>(e.info);
  try {
    if (Clock::now() >= nextCheck_) followFile();
    if (runPass(pacing.slice, request)) {
      settle();
      refreshRows();
      updateLimit();
    }
  } catch (const std::bad_alloc&) {
    // No memory to read more lines: the window keeps what it shows, says so once through
    // the application, and tries again at a later idle time. The other windows still get
    // theirs.
    nextCheck_ = Clock::now() + pacing.check;
    size_ = -1;  // the next look takes in the change again
    if (tui::Application* a = app()) a->noteOutOfMemory();
    request->within(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(pacing.check).count()));
    return;
  }
  if (index_ && !index_->complete()) {
    request->within(0);
  } else {
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(nextCheck_ - Clock::now());
    request->within(static_cast<int>(std::max<std::int64_t>(0, wait.count())));
  }
}

void LogViewer::setState(std::uint16_t flags, bool enable) {
  Scroller::setState(flags, enable);
  if ((flags & tui::sfExposed) && enable) updateLimit();
}

void LogViewer::changeBounds(const tui::Rect& r) {
  // The scroller applies the old limit to the new size; the rows and the limit follow here.
  settingBars_ = true;
  Scroller::changeBounds(r);
  settingBars_ = false;
  // The same top line at the new size, moved up only as far as the rows below must be filled:
  // a window whose last line was on screen does not go to the end for a zoom. (Following the
  // end is for lines appended while the last one is shown; a window still bound for the end
  // goes on to it.)
  if (!index_ || index_->complete()) atEnd_ = false;
  refreshRows();
  updateLimit();
}

bool LogViewer::valid(tui::Command c) {
  return Readable || c == tui::cmClose || c == tui::cmQuit;
}

}  // namespace qb
