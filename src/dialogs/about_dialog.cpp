#include "dialogs/about_dialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/shown_path.h"
#include "sys/version.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/static_text.h"

namespace qb {

namespace {

// The text's width, and the rows it has for the file line: nine less the six other rows.
constexpr int TextWidth = 54;
constexpr std::size_t FileLineRows = 3;

std::vector<std::string> RowsOf(const std::string& line) {
  return tui::StaticText::layout(line, TextWidth, false);
}

// Whether the "..." of a shortened line stands whole on one of its rows.
bool EllipsisWhole(const std::vector<std::string>& rows) {
  return std::ranges::any_of(
      rows, [](const std::string& row) { return row.find("...") != std::string::npos; });
}

}  // namespace

std::string FileLine(std::string_view folder, std::string_view fileName) {
  std::string whole =
      "\x03"
      "File: " +
      std::string(folder) + std::string(fileName);
  if (RowsOf(whole).size() <= FileLineRows) return whole;
  // The longest "start...end" of the path that fits, the end holding at least the file name and
  // the separator before it; of nearly as long ones, one whose "..." a row break does not split.
  const std::string path = std::string(folder) + std::string(fileName);
  const std::size_t least = std::min(path.size(), fileName.size() + 1);
  auto line = [&](std::size_t kept, std::size_t tail) {
    return "\x03"
           "File: " +
           path.substr(0, kept - tail) + "..." + path.substr(path.size() - tail);
  };
  constexpr std::size_t Slack = 8;  // characters given up at most to keep the "..." whole
  std::string fitting;
  std::size_t fittingKept = 0;
  for (std::size_t kept = path.size() - 1; kept > least; --kept) {
    if (!fitting.empty() && fittingKept - kept > Slack) return fitting;
    for (std::size_t shift = 0; shift < 2 * Slack; ++shift) {
      // The middle first, then a little more of the start or of the end in turn.
      const std::size_t half = kept / 2;
      const std::size_t tail =
          shift % 2 == 0 ? half + shift / 2 : half - std::min(half, shift / 2 + 1);
      if (tail < least || tail > kept) continue;
      std::string candidate = line(kept, tail);
      const std::vector<std::string> rows = RowsOf(candidate);
      if (rows.size() > FileLineRows) continue;
      if (EllipsisWhole(rows)) return candidate;
      if (fitting.empty()) fitting = candidate, fittingKept = kept;
    }
  }
  if (!fitting.empty()) return fitting;
  return "\x03"
         "File: ..." +
         path.substr(path.size() - least);
}

std::string AboutText(std::string_view programDir, std::optional<std::uint64_t> recordCount) {
  // Counts are kept in 64 bits, so a register of more than 85 records (over 65535 bytes), or
  // one beyond what 32 bits hold, shows its true figures.
  std::string items = "unknown";
  std::string bytes = "unknown";
  if (recordCount) {
    const std::uint64_t r = *recordCount;
    items = std::to_string(r > 0 ? r - 1 : 0) + " item(s)";
    bytes = std::to_string(r * RecordSize) + " byte(s)";
  }
  std::string text = "\r";
  text += "\x03Quelbrix\r";
  text += "\x03Version ";
  text += ProgramVersion;
  text += "\r";
  text += "\r";
  text += FileLine(ShownPath(programDir), StockFileName);
  text += "\r";
  text += "\x03Total: " + items + "\r";
  text += "\x03Size: " + bytes;
  return text;
}

AboutDialog::AboutDialog(std::string text) : tui::Dialog({0, 0, 60, 14}, "About") {
  options |= tui::ofCentered;
  insert(std::make_unique<tui::StaticText>(tui::Rect{3, 1, 57, 10}, std::move(text)));
  insert(
      std::make_unique<tui::Button>(tui::Rect{25, 11, 35, 13}, "O~K", tui::cmOK, tui::bfDefault));
}

void ShowAbout(tui::Application& app) {
  // The counts of the register as it is now: another desk may have changed it, or a restore
  // replaced the file, since it was last opened.
  std::optional<std::uint64_t> count;
  {
    const SharedLock lock;
    if (!lock) return;
    if (StockFile.reopen()) count = StockFile.recordCount();
  }
  auto box = app.validView(std::make_unique<AboutDialog>(AboutText(ProgramDir, count)));
  if (!box) return;
  app.executeDialog(std::move(box));
}

}  // namespace qb
