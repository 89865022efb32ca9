#include "palette/palette_file_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "palette/load_palette.h"
#include "sys/folder_names.h"
#include "sys/program_dir.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/desktop.h"
#include "tui/views/input_line.h"

namespace qb {

using namespace tui;

namespace {

// The folders the dialog shows, as the OS layer lists them.
bool ListFolder(const std::string& folder, std::vector<tui::FolderEntry>& entries) {
  std::vector<qb::FolderEntry> listed;
  const bool read = FolderEntries(folder, listed);
  entries.clear();
  for (qb::FolderEntry& e : listed) {
    const auto kind = e.kind == qb::FolderEntry::Kind::Folder ? tui::FolderEntry::Kind::Folder
                      : e.kind == qb::FolderEntry::Kind::File ? tui::FolderEntry::Kind::File
                                                              : tui::FolderEntry::Kind::Other;
    entries.push_back({std::move(e.name), kind});
  }
  return read;
}

}  // namespace

PaletteFileDialog::PaletteFileDialog(Application& app)
    : FileDialog("*.PAL", "Select Color", "~P~alette Name", fdOpenButton, kPaletteHistoryId,
                 ListFolder),
      SavedPalette(app.appPalette()),
      app_(app) {
  insert(std::make_unique<Button>(Rect{35, 10, 46, 12}, "Pre~v~iew", cmPreview, bfNormal));
  nameLine()->select();
}

bool PaletteFileDialog::preview() {
  std::optional<std::string> bytes = ReadPaletteFile(fileName());
  previewOk_ = bytes.has_value();
  if (!previewOk_) return false;
  PreviewPalette = std::move(*bytes);
  app_.setAppPalette(PreviewPalette);
  app_.invalidate();
  return true;
}

void PaletteFileDialog::handleEvent(Event& e) {
  if (e.isCommand(cmPreview)) {
    preview();
    e.clear();
    return;
  }
  if (e.isCommand(cmOK)) preview();
  FileDialog::handleEvent(e);
}

bool PaletteFileDialog::valid(Command c) {
  bool answer = FileDialog::valid(c);
  switch (c) {
    case cmFileOpen:
      // Only a name the file dialog accepted is a file to load: a folder or a wildcard has
      // just been moved to. A palette that cannot be loaded is not chosen.
      if (answer) answer = preview();
      break;
    case cmOK:
      if (answer) answer = previewOk_;
      break;
    case cmCancel:
      app_.setAppPalette(SavedPalette);
      app_.invalidate();
      break;
    default:
      break;
  }
  return answer;
}

std::string ChoosePaletteFile(Application& app) {
  if (!app.desktop()) return {};
  auto dialog = std::make_unique<PaletteFileDialog>(app);
  dialog->setFolder(ProgramDir);
  std::string name;
  app.executeDialog(std::move(dialog), [&](PaletteFileDialog& d, Command result) {
    if (result == cmFileOpen || result == cmOK) {
      name = d.fileName();
    } else {
      // Also when the program is asked to end while the dialog is open.
      app.setAppPalette(d.SavedPalette);
      app.invalidate();
    }
    return result;
  });
  return name;
}

}  // namespace qb
