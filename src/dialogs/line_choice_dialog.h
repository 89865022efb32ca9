#pragma once
// The dialog that lists an item's movement lines for choosing the one to correct.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/views/dialog.h"
#include "tui/views/list_box.h"

namespace tui {
class Application;
}

namespace qb {

// A list box that shows rows of text given whole; the rows must outlive it.
class TextRowsListBox : public tui::ListBox {
 public:
  TextRowsListBox(const tui::Rect& bounds, tui::ScrollBar* vbar,
                  const std::vector<std::string>& rows);
  std::string getText(int i, int maxWidth) const override;

 private:
  const std::vector<std::string>& rows_;
};

// 75 x 22, centred, titled `title`: the column heading on row 2, the rows in a list (rows 3 to
// 13, with its scroll bar) focused on the first, the item's description beside "Stationery" on
// row 15, the hint on row 17 and OK (default) and Cancel on row 19. `rows` must not be empty and
// must outlive the dialog.
class LineChoiceDialog : public tui::Dialog {
 public:
  LineChoiceDialog(std::string_view title, std::string_view heading, std::string_view description,
                   const std::vector<std::string>& rows);
  TextRowsListBox& listBox() const { return *list_; }

 private:
  TextRowsListBox* list_;
};

// Runs the dialog on the desktop and returns the index of the row focused at OK (or Enter);
// nothing after Cancel, Esc or the close box, or when `rows` is empty (no dialog shows then).
std::optional<std::size_t> ChooseLine(tui::Application& app, std::string_view title,
                                      std::string_view heading, std::string_view description,
                                      const std::vector<std::string>& rows);

}  // namespace qb
