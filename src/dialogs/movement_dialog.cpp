#include "dialogs/movement_dialog.h"

#include <memory>

#include "dialogs/form.h"
#include "dialogs/item_dialog.h"
#include "stock/item_input.h"
#include "sys/reporter.h"
#include "tui/views/application.h"
#include "tui/views/input_line.h"

namespace qb {

namespace {

constexpr std::size_t TitleChars = 80;
constexpr int RemarkChars = 80;

}  // namespace

MovementDialog::MovementDialog(std::string_view title, std::string_view description,
                               std::int16_t quantity, std::string_view remark)
    : tui::Dialog(EntryDialogBounds, title.substr(0, std::min(title.size(), TitleChars))) {
  options |= tui::ofCentered;
  // Shown literally: a description is data, so its bytes 3 and 13 are no layout directives.
  // The text still breaks at blanks, and the one row shows the words that fit.
  AddTextRow(*this, 2, "Stationery", std::string(description), 70, /*literal=*/true);
  quantity_ =
      AddFieldRow(*this, 4, "Quantity", QuantityInputLength(quantity), QuantityText(quantity));
  remark_ = AddFieldRow(*this, 6, "Remark", RemarkChars, std::string(remark));
  AddEntryFoot(*this);
  quantity_->select();
}

std::optional<MovementInput> EnterMovement(tui::Application& app, std::string_view title,
                                           std::string_view description,
                                           const MovementInput& initial) {
  std::optional<MovementInput> entered;
  app.executeDialog(
      std::make_unique<MovementDialog>(title, description, initial.quantity, initial.remark),
      [&](MovementDialog& dialog, tui::Command result) {
        MovementInput input{0, dialog.remarkInput().data()};
        if (!ParseQuantity(dialog.quantityInput().data(), input.quantity)) {
          reporter().error("Quantity is invalid. Record discarded.");
          return tui::cmCancel;
        }
        if (result == tui::cmOK) entered = std::move(input);
        return result;
      });
  return entered;
}

}  // namespace qb
