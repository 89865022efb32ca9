/*
 * Builds the reorder list afresh for each command, turns its rows into text lines, and hands those
 * lines to a report window or to the printer. Both commands go through one helper, so they stop in
 * the same cases.
 */
#include "app/reorder_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "reports/print_report.h"
#include "reports/report_window.h"
#include "stock/reorder_list.h"
#include "tui/views/message_box.h"

namespace qb {
namespace {

// The report's lines; nothing (after the box or the failure's message) when there is none.
std::optional<std::vector<std::string>> ReorderLines(tui::Application& app) {
  const std::optional<std::vector<ReorderRow>> rows = BuildReorderList();
  // No list at all differs from an empty one: only the empty list brings up the box here.
  if (!rows) return std::nullopt;
  if (rows->empty()) {
    tui::messageBox(app, NothingToReorderText, tui::MessageKind::Information);
    return std::nullopt;
  }
  return ReorderReportLines(*rows);
}

}  // namespace

void ReorderListCommand(tui::Application& app) {
  std::optional<std::vector<std::string>> lines = ReorderLines(app);
  if (lines) ShowReport(app, ReorderListTitle, std::move(*lines));
}

void PrintReorderListCommand(tui::Application& app) {
  const std::optional<std::vector<std::string>> lines = ReorderLines(app);
  if (lines) PrintReport("the reorder list", *lines);
}

}  // namespace qb
