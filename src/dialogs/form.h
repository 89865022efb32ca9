#pragma once
// The pieces entry dialogs are put together from: rows of a label and an input, a row of
// shown text, the hint line and the OK/Cancel row, each at the columns every entry dialog
// shares. Rows are given by the dialog row `y` they stand on.
//
//   ItemDialog::ItemDialog(...) : tui::Dialog(EntryDialogBounds, "Stationery") {
//     options |= tui::ofCentered;
//     AddTextRow(*this, 2, "Item", std::to_string(itemNumber), 35);
//     description_ = AddFieldRow(*this, 4, "Description", 80, description);
//     ...
//     AddEntryFoot(*this);
//   }

#include <string>
#include <string_view>

#include "tui/screen/geometry.h"

namespace tui {
class Group;
class InputLine;
}  // namespace tui

namespace qb {

// An entry dialog's frame: 75 x 13, centred once inserted (with ofCentered).
inline constexpr tui::Rect EntryDialogBounds{0, 0, 75, 13};
// The hint of entry dialogs.
inline constexpr std::string_view FieldHint =
    "Press <Tab> for next field, <Shift>+<Tab> for previous field.";

// Where a field row stands: its label over columns 2 to labelEnd - 1, its input from inputX to
// column 69.
struct FieldColumns {
  int labelEnd = 15;
  int inputX = 17;
};

// Inserts an input of at most `maxLength` characters holding `text` on row `y`, and before it
// the label `label` (with its hot letter, if any) that focuses it. Returns the input.
tui::InputLine* AddFieldRow(tui::Group& form, int y, std::string_view label, int maxLength,
                            std::string text = {}, FieldColumns columns = {});

// Inserts `label` from column 3 and, from column 17 to `right` - 1, the text `text` (shown as
// it is, without layout directives, when `literal`).
void AddTextRow(tui::Group& form, int y, std::string_view label, std::string text, int right,
                bool literal = false);

// Inserts the hint `text` over columns 3 to `right` - 1 of row `y`.
void AddHintLine(tui::Group& form, int y, std::string_view text, int right = 70);

// Inserts OK (the default button) at columns 50 to 59 and Cancel at 61 to 70, on rows y and
// y + 1 (the second holds their shadows).
void AddOkCancelRow(tui::Group& form, int y);

// The foot of an entry dialog, inserted after its field rows: FieldHint on row 8 and the
// OK/Cancel row on row 10.
void AddEntryFoot(tui::Group& form);

}  // namespace qb
