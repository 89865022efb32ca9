/*
 * Shows ready-made rows of text in a scrolling list and gives back the index of the one picked.
 * ChooseLine builds the dialog, which passes the rows by reference to its list box, and getText
 * cuts each row to the width asked for. The caller's vector must therefore stay alive and
 * unchanged until the dialog is done.
 */
#include "dialogs/line_choice_dialog.h"

#include <memory>

#include "dialogs/form.h"
#include "tui/views/application.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/static_text.h"

namespace qb {

TextRowsListBox::TextRowsListBox(const tui::Rect& bounds, tui::ScrollBar* vbar,
                                 const std::vector<std::string>& rows)
    : tui::ListBox(bounds, 1, vbar), rows_(rows) {
  // The count is taken once, so rows added later would not be listed.
  setItemCount(static_cast<int>(rows.size()));
  focusItem(0);
}

std::string TextRowsListBox::getText(int i, int maxWidth) const {
  // The width is tested before the cast below: -1 as a size_t would be huge, and substr would
  // return the whole row.
  if (i < 0 || static_cast<std::size_t>(i) >= rows_.size() || maxWidth <= 0) return {};
  return rows_[static_cast<std::size_t>(i)].substr(0, static_cast<std::size_t>(maxWidth));
}

LineChoiceDialog::LineChoiceDialog(std::string_view title, std::string_view heading,
                                   std::string_view description,
                                   const std::vector<std::string>& rows)
    : tui::Dialog({0, 0, 75, 22}, title) {
  using tui::Rect;
  options |= tui::ofCentered;
  // The bar is made first because the list box takes its pointer; it stands in column 70, just
  // right of the list.
  auto* bar = insert(std::make_unique<tui::ScrollBar>(Rect{70, 3, 71, 14}));
  list_ = insert(std::make_unique<TextRowsListBox>(Rect{3, 3, 70, 14}, bar, rows));
  // The heading stands over the rows' text, which the list draws one column in.
  insert(std::make_unique<tui::StaticText>(Rect{4, 2, 71, 3}, std::string(heading)));
  AddTextRow(*this, 15, "Stationery", std::string(description), 70, /*literal=*/true);
  AddHintLine(*this, 17, "Choose the line to correct; <Enter> to select; <Esc> to cancel", 71);
  AddOkCancelRow(*this, 19);
  list_->select();
}

std::optional<std::size_t> ChooseLine(tui::Application& app, std::string_view title,
                                      std::string_view heading, std::string_view description,
                                      const std::vector<std::string>& rows) {
  if (rows.empty()) return std::nullopt;
  std::optional<std::size_t> chosen;
  app.executeDialog(std::make_unique<LineChoiceDialog>(title, heading, description, rows),
                    [&](LineChoiceDialog& dialog, tui::Command result) {
                      // Row 0 is a valid pick, so a cancelled choice is told by the empty
                      // optional.
                      if (result == tui::cmOK)
                        chosen = static_cast<std::size_t>(dialog.listBox().focusedItem());
                      return result;
                    });
  return chosen;
}

}  // namespace qb
