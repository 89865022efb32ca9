#include "palette/load_palette.h"

#include <fcntl.h>

#include <cerrno>

#include "sys/file_handle.h"
#include "sys/os.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"
#include "tui/views/application.h"

namespace qb {

std::optional<std::string> ReadPaletteFile(const std::string& path) {
  // Binary files are always opened for reading and writing; only a regular file is a palette.
  FileHandle file = FileHandle::openData(path, O_RDWR);
  if (!file) {
    reporter().error("Unable to load " + MessagePath(path));
    return std::nullopt;
  }
  char buffer[kPaletteReadSize];
  ssize_t got = 0;
  do {
    got = os().read(file.fd(), buffer, sizeof buffer);
  } while (got < 0 && errno == EINTR);
  // A palette half read, or from a file whose close fails, is not put into effect: the
  // colours in use stay as they are.
  const bool closed = file.close();
  if (got < 0 || !closed) {
    reporter().error("Unable to load " + MessagePath(path));
    return std::nullopt;
  }
  return std::string(buffer, static_cast<std::size_t>(got));
}

bool LoadPalette(tui::Application& app, const std::string& path) {
  std::optional<std::string> bytes = ReadPaletteFile(path);
  if (!bytes) return false;
  // The application palette keeps at most its 127 entries; the rest of the file is ignored.
  app.setAppPalette(*bytes);
  // Every round repaints the whole screen from the views, so marking it is the full redraw.
  app.invalidate();
  return true;
}

}  // namespace qb
