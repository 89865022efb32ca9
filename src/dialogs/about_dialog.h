#pragma once
// The About box: the program's name and version, the register's path, its item count and its
// size in whole records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tui/views/dialog.h"

namespace tui {
class Application;
}

namespace qb {

// The file line of the box: character 3, "File: ", then `folder` + `fileName` (code page 437),
// shortened in its middle with "..." when it would take more than the three rows of the box's
// text that are left for it, keeping the folder's start and the file name.
std::string FileLine(std::string_view folder, std::string_view fileName);

// The box's text: character 13 ends a line, character 3 centres it. `programDir` (UTF-8, as the
// file system names it) is shown in code page 437, "?" for what it cannot show. `recordCount` is
// the register's whole records (record 0 included); nothing when it could not be measured, which
// shows "unknown" in place of both counts.
std::string AboutText(std::string_view programDir, std::optional<std::uint64_t> recordCount);

// 60 x 14, centred, titled "About": the text over rows 1 to 9 and the default button "O~K".
class AboutDialog : public tui::Dialog {
 public:
  explicit AboutDialog(std::string text);
};

// Shows the About box for the register in StockFile under ProgramDir and waits until it is
// closed. When memory runs low the box is dropped and the application's out-of-memory report
// is all that shows. Changes nothing.
void ShowAbout(tui::Application& app);

}  // namespace qb
