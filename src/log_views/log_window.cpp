/*
 * Assembles the window in its constructor, the bars before the viewer that takes both.
 */
#include "log_views/log_window.h"

#include <memory>

#include "log_views/log_viewer.h"
#include "sys/shown_path.h"

namespace qb {

LogWindow::LogWindow(const tui::Rect& bounds, std::string_view fileName)
    : Window(bounds, ShownPath(fileName), 0) {
  colors = tui::WindowColors::Blue;
  // One cell in on each side leaves the frame free: 72 x 15 gives 70 x 13.
  const tui::Rect interior = extent().grown(-1, -1);
  tui::ScrollBar* hbar = standardScrollBar(false, true);
  tui::ScrollBar* vbar = standardScrollBar(true, true);
  viewer_ = insert(std::make_unique<LogViewer>(interior, hbar, vbar, fileName));
}

}  // namespace qb
