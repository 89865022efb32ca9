#include "log_views/log_viewer.h"

#include <fcntl.h>

#include <algorithm>

#include "sys/file_handle.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"

namespace qb {

LogViewer::LogViewer(const tui::Rect& bounds, tui::ScrollBar* hbar, tui::ScrollBar* vbar,
                     std::string_view fileName)
    : Scroller(bounds, hbar, vbar) {
  growMode = tui::gfGrowHiX | tui::gfGrowHiY;
  LoadLines(fileName);
}

LogViewer::~LogViewer() = default;

void LogViewer::LoadLines(std::string_view fileName, std::size_t budget) {
  Readable = true;
  FileName = std::string(fileName);
  Lines = std::make_unique<LineCollection>(budget);
  std::size_t longest = 0;
  const FileHandle file = FileHandle::openData(FileName, O_RDONLY, 0, FileHandle::Links::Refuse);
  if (!file) {
    reporter().error("Cannot open file " + ShownPath(FileName) + ".");
    Readable = false;
  } else {
    longest = ReadLines(file.fd(), *Lines);
  }
  limit = {static_cast<int>(longest), static_cast<int>(Lines->size())};
}

void LogViewer::draw(tui::Canvas& c) {
  const tui::Attr normal = color(1);
  const std::size_t column = static_cast<std::size_t>(std::max(0, delta.x));
  for (int r = 0; r < height(); ++r) {
    c.fill({0, r, width(), r + 1}, ' ', normal);
    const std::size_t i = static_cast<std::size_t>(std::max(0, delta.y)) + r;
    if (i >= Lines->size()) continue;
    const std::string_view line = Lines->line(i);
    if (column < line.size()) c.text(0, r, line.substr(column, width()), normal);
  }
}

void LogViewer::setState(std::uint16_t flags, bool enable) {
  Scroller::setState(flags, enable);
  if ((flags & tui::sfExposed) && enable) setLimit(limit.x, limit.y);
}

bool LogViewer::valid(tui::Command c) {
  return Readable || c == tui::cmClose || c == tui::cmQuit;
}

}  // namespace qb
