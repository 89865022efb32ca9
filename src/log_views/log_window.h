#pragma once
// A log window: a blue framework window titled with the log's path, its two standard scroll
// bars, and a LogViewer filling the interior.

#include <string_view>

#include "tui/views/window.h"

namespace qb {

class LogViewer;

class LogWindow : public tui::Window {
 public:
  // A window on `bounds` (number 0, titled ShownPath(fileName)) with a horizontal and a
  // vertical standard bar, both taking keys, and a viewer of `fileName` inside the frame, which
  // is its only selectable view and so has the focus. Reading the file happens here.
  LogWindow(const tui::Rect& bounds, std::string_view fileName);

  LogViewer* viewer() const { return viewer_; }

 private:
  LogViewer* viewer_;
};

}  // namespace qb
