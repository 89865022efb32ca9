#include "dialogs/movement_dialog.h"

#include <memory>

#include "dialogs/item_dialog.h"
#include "sys/reporter.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/desktop.h"
#include "tui/views/input_line.h"
#include "tui/views/label.h"
#include "tui/views/static_text.h"

namespace qb {

namespace {

constexpr std::size_t TitleChars = 80;
constexpr int RemarkChars = 80;

}  // namespace

MovementDialog::MovementDialog(std::string_view title, std::string_view description,
                               std::int16_t quantity, std::string_view remark)
    : tui::Dialog({0, 0, 75, 13}, title.substr(0, std::min(title.size(), TitleChars))) {
  using tui::Rect;
  options |= tui::ofCentered;
  insert(std::make_unique<tui::StaticText>(Rect{3, 2, 15, 3}, "Stationery"));
  // Shown literally: a description is data, so its bytes 3 and 13 are no layout directives.
  // The text still breaks at blanks, and the one row shows the words that fit.
  insert(std::make_unique<tui::StaticText>(Rect{17, 2, 70, 3}, std::string(description), true));
  quantity_ =
      insert(std::make_unique<tui::InputLine>(Rect{17, 4, 70, 5}, QuantityInputLength(quantity)));
  insert(std::make_unique<tui::Label>(Rect{2, 4, 15, 5}, "Quantity", quantity_));
  remark_ = insert(std::make_unique<tui::InputLine>(Rect{17, 6, 70, 7}, RemarkChars));
  insert(std::make_unique<tui::Label>(Rect{2, 6, 15, 7}, "Remark", remark_));
  insert(std::make_unique<tui::StaticText>(
      Rect{3, 8, 70, 9}, "Press <Tab> for next field, <Shift>+<Tab> for previous field."));
  insert(std::make_unique<tui::Button>(Rect{50, 10, 60, 12}, "~O~K", tui::cmOK, tui::bfDefault));
  insert(std::make_unique<tui::Button>(Rect{61, 10, 71, 12}, "~C~ancel", tui::cmCancel,
                                       tui::bfNormal));
  quantity_->setData(QuantityText(quantity));
  remark_->setData(std::string(remark));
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
