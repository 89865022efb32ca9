#pragma once
// A report on the screen: a blue window titled with the report's name, its two standard scroll
// bars, and a viewer of the report's text lines filling the interior.

#include <string>
#include <string_view>
#include <vector>

#include "tui/views/scroller.h"
#include "tui/views/window.h"

namespace tui {
class Application;
}

namespace qb {

// Shows `lines` (code page 437, held by the viewer) from the scroll offset on, in the normal
// colour; arrow keys, PgUp/PgDn, Home/End and the wheel scroll through the bars.
class ReportViewer : public tui::Scroller {
 public:
  ReportViewer(const tui::Rect& bounds, tui::ScrollBar* hbar, tui::ScrollBar* vbar,
               std::vector<std::string> lines);
  void draw(tui::Canvas& c) override;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

class ReportWindow : public tui::Window {
 public:
  // A window on `bounds` (number 0, titled `title`) with a horizontal and a vertical standard
  // bar, both taking keys, and a ReportViewer of `lines` inside the frame, which has the focus.
  ReportWindow(const tui::Rect& bounds, std::string_view title, std::vector<std::string> lines);
  ReportViewer* viewer() const { return viewer_; }

 private:
  ReportViewer* viewer_;
};

// Inserts a ReportWindow of 72 x 15 centred on the desktop, zoomed to fill it (the first zoom
// brings it back to the centred size), as View Log shows a log. It becomes the active window.
void ShowReport(tui::Application& app, std::string_view title, std::vector<std::string> lines);

}  // namespace qb
