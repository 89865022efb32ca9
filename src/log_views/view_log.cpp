/*
 * Probes the log with a short-lived handle, then builds a window whose viewer opens the path again
 * itself.
 */
#include "log_views/view_log.h"

#include <fcntl.h>

#include <memory>

#include "log_views/log_window.h"
#include "sys/file_handle.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"

namespace qb {

bool ViewLog(tui::Application& app, const std::string& path) {
  FileHandle file = FileHandle::openData(path, O_RDWR, 0, FileHandle::Links::Refuse);
  // A failed close counts as a refusal too.
  if (!file || !file.close()) {
    reporter().error("Could not open " + MessagePath(path));
    return false;
  }
  auto window = std::make_unique<LogWindow>(tui::Rect{0, 0, 72, 15}, path);
  window->options |= tui::ofCentered;
  tui::Window* inserted = app.desktop()->insertWindow(std::move(window));
  // `window` is null after the move, so the zoom goes through the returned pointer.
  inserted->zoom();
  return true;
}

}  // namespace qb
