#pragma once
// The View Log action: shows a log file in a new log window on the desktop.

#include <string>

namespace tui {
class Application;
}

namespace qb {

// Checks that `path` opens for reading and writing as a regular file, not through a symbolic
// link (through os(), closed again at once); if not, reports "Could not open " +
// ShownPath(path) and makes no window. Otherwise inserts a LogWindow of 72 x 15 centred on the
// desktop and zooms it, so that it fills the desktop and the first zoom brings it back to the
// centred size. The window becomes the active one. True when the window was made.
bool ViewLog(tui::Application& app, const std::string& path);

}  // namespace qb
