#include "app/palette_commands.h"

#include <string_view>

#include "palette/load_palette.h"
#include "palette/palette_file_dialog.h"
#include "stock/stock_file.h"
#include "sys/data_dir.h"
#include "sys/file_copy.h"
#include "sys/reporter.h"
#include "tui/views/application.h"

namespace qb {

namespace {

// The start-up palette of the data folder in use.
std::string StartPalettePath() {
  return ProgramDir + std::string(StartPaletteName);
}

// Swallows the messages of one step.
class SilentReporter : public ScopedReporter {
 public:
  void error(std::string_view /*text*/) override {}
};

}  // namespace

void LoadStartupPalette(tui::Application& app, bool reportMissing) {
  std::string path = StartPalettePath();
  if (reportMissing) {
    LoadPalette(app, path);
    return;
  }
  SilentReporter quiet;
  LoadPalette(app, path);
}

void ChoosePaletteCommand(tui::Application& app) {
  std::string name = ChoosePaletteFile(app);
  // A file longer than a palette can be read is no palette: it is not made the start-up one.
  if (!name.empty()) CopyFile(name, StartPalettePath(), kPaletteReadSize);
}

}  // namespace qb
