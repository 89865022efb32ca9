/*
 * Builds the shared parts of entry dialogs by inserting tui views into a group at fixed columns.
 * AddFieldRow gives back the input it made for the dialog to read later, and AddEntryFoot combines
 * the hint line and the button row.
 */
#include "dialogs/form.h"

#include <memory>
#include <utility>

#include "tui/input/commands.h"
#include "tui/views/button.h"
#include "tui/views/group.h"
#include "tui/views/input_line.h"
#include "tui/views/label.h"
#include "tui/views/static_text.h"

namespace qb {

namespace {

// Right edges are exclusive: an input from 17 to 70 covers 53 columns, and its maxLength may be
// larger, as the remark's 80 is.
constexpr int InputEnd = 70;
constexpr int TextX = 17;

}  // namespace

tui::InputLine* AddFieldRow(tui::Group& form, int y, std::string_view label, int maxLength,
                            std::string text, FieldColumns columns) {
  // Made before its label, whose constructor takes this pointer. The form owns both views, so the
  // caller must not delete the input.
  auto* input = form.insert(
      std::make_unique<tui::InputLine>(tui::Rect{columns.inputX, y, InputEnd, y + 1}, maxLength));
  form.insert(std::make_unique<tui::Label>(tui::Rect{2, y, columns.labelEnd, y + 1},
                                           std::string(label), input));
  input->setData(std::move(text));
  return input;
}

void AddTextRow(tui::Group& form, int y, std::string_view label, std::string text, int right,
                bool literal) {
  // The label has the 12 columns 3 to 14, which "Last counted" fills exactly.
  form.insert(
      std::make_unique<tui::StaticText>(tui::Rect{3, y, TextX - 2, y + 1}, std::string(label)));
  form.insert(std::make_unique<tui::StaticText>(tui::Rect{TextX, y, right, y + 1}, std::move(text),
                                                literal));
}

void AddHintLine(tui::Group& form, int y, std::string_view text, int right) {
  form.insert(std::make_unique<tui::StaticText>(tui::Rect{3, y, right, y + 1}, std::string(text)));
}

void AddOkCancelRow(tui::Group& form, int y) {
  form.insert(std::make_unique<tui::Button>(tui::Rect{50, y, 60, y + 2}, "~O~K", tui::cmOK,
                                            tui::bfDefault));
  form.insert(std::make_unique<tui::Button>(tui::Rect{61, y, 71, y + 2}, "~C~ancel", tui::cmCancel,
                                            tui::bfNormal));
}

void AddEntryFoot(tui::Group& form) {
  AddHintLine(form, 8, FieldHint);
  AddOkCancelRow(form, 10);
}

}  // namespace qb
