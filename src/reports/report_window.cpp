/*
 * Measures a report's lines to set how far the scroll bars can go, then paints the part that the
 * scroll offset selects. The window makes its bars before the viewer, which is built on them. The
 * text is passed along by moves and ends up in the viewer uncopied.
 */
#include "reports/report_window.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "tui/views/application.h"
#include "tui/views/canvas.h"
#include "tui/views/desktop.h"
#include "tui/views/scroll_bar.h"

namespace qb {

ReportViewer::ReportViewer(const tui::Rect& bounds, tui::ScrollBar* hbar, tui::ScrollBar* vbar,
                           std::vector<std::string> lines)
    : tui::Scroller(bounds, hbar, vbar), lines_(std::move(lines)) {
  growMode = tui::gfGrowHiX | tui::gfGrowHiY;
  std::size_t widest = 0;
  for (const std::string& line : lines_) widest = std::max(widest, line.size());
  setLimit(static_cast<int>(widest), static_cast<int>(lines_.size()));
}

void ReportViewer::draw(tui::Canvas& c) {
  const tui::Attr normal = color(1);
  for (int r = 0; r < height(); ++r) {
    c.fill({0, r, width(), r + 1}, ' ', normal);
    // Offsets are held at 0 or more before the cast, since a negative one would wrap to a huge
    // index. With delta.y 10, row 3 shows lines_[13].
    const std::size_t i =
        static_cast<std::size_t>(std::max(0, delta.y)) + static_cast<std::size_t>(r);
    if (i >= lines_.size()) continue;
    const std::string& line = lines_[i];
    const auto column = static_cast<std::size_t>(std::max(0, delta.x));
    // substr throws when it starts past the line's end, so a line scrolled out to the left just
    // stays blank.
    if (column < line.size())
      c.text(0, r, std::string_view(line).substr(column, static_cast<std::size_t>(width())),
             normal);
  }
}

ReportWindow::ReportWindow(const tui::Rect& bounds, std::string_view title,
                           std::vector<std::string> lines)
    : Window(bounds, std::string(title), 0) {
  colors = tui::WindowColors::Blue;
  const tui::Rect interior = extent().grown(-1, -1);
  tui::ScrollBar* hbar = standardScrollBar(false, true);
  tui::ScrollBar* vbar = standardScrollBar(true, true);
  viewer_ = insert(std::make_unique<ReportViewer>(interior, hbar, vbar, std::move(lines)));
}

void ShowReport(tui::Application& app, std::string_view title, std::vector<std::string> lines) {
  auto window = std::make_unique<ReportWindow>(tui::Rect{0, 0, 72, 15}, title, std::move(lines));
  window->options |= tui::ofCentered;
  // `window` is empty after the move, so the zoom goes through the pointer returned here.
  tui::Window* inserted = app.desktop()->insertWindow(std::move(window));
  inserted->zoom();
}

}  // namespace qb
