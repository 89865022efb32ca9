#pragma once
// The colour chooser: a file dialog over the palette files whose Preview button puts the
// named palette into effect at once. Cancel brings the palette back that was in use when
// the dialog opened.

#include <string>

#include "tui/views/file_dialog.h"

namespace tui {
class Application;
}

namespace qb {

inline constexpr tui::Command cmPreview = 100;
inline constexpr int kPaletteHistoryId = 100;

class PaletteFileDialog : public tui::FileDialog {
 public:
  // "Select Color" over "*.PAL" with an Open button beside Cancel and a "Pre~v~iew" button
  // below them; keeps a copy of `app`'s palette in SavedPalette. The name line has the focus.
  explicit PaletteFileDialog(tui::Application& app);

  // The application palette in use when the dialog was made.
  std::string SavedPalette;
  // The bytes of the last palette file previewed.
  std::string PreviewPalette;

  // Preview and OK (a double click on a file) preview the file named, before the file
  // dialog's own handling.
  void handleEvent(tui::Event& e) override;
  // Asks the file dialog first. Open, when the file dialog accepts the name, previews that
  // file; a file that cannot be loaded (reported) keeps the dialog open, as does OK after a
  // failed preview. Cancel puts SavedPalette back and redraws.
  bool valid(tui::Command c) override;

  // Loads fileName() as LoadPalette does, into PreviewPalette and the application palette;
  // false after "Unable to load " + name.
  bool preview();

 private:
  tui::Application& app_;
  bool previewOk_ = true;
};

// Runs a PaletteFileDialog over ProgramDir on the desktop and returns the full name of the
// file chosen, or "" when the dialog ended with Cancel (the palette is then the one it had
// before).
std::string ChoosePaletteFile(tui::Application& app);

}  // namespace qb
