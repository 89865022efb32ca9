#include "dialogs/item_dialog.h"

#include <algorithm>
#include <memory>

#include "sys/reporter.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/desktop.h"
#include "tui/views/input_line.h"
#include "tui/views/label.h"
#include "tui/views/static_text.h"

namespace qb {

namespace {

constexpr int StoredDescriptionChars = 255;

}  // namespace

int QuantityInputLength(std::int16_t quantity) {
  return std::max(QuantityChars, static_cast<int>(QuantityText(quantity).size()));
}

ItemDialog::ItemDialog(std::uint16_t itemNumber, std::string_view description,
                       std::int16_t quantity)
    : tui::Dialog({0, 0, 75, 13}, "Stationery") {
  using tui::Rect;
  options |= tui::ofCentered;
  insert(std::make_unique<tui::StaticText>(Rect{3, 2, 15, 3}, "Item"));
  insert(std::make_unique<tui::StaticText>(Rect{17, 2, 35, 3}, std::to_string(itemNumber)));
  // A stored description longer than the 80 characters typed here (the record holds 255)
  // gets room to show whole, so an untouched Edit keeps it as it was.
  const int descriptionMax =
      std::clamp(static_cast<int>(description.size()), DescriptionChars, StoredDescriptionChars);
  description_ = insert(std::make_unique<tui::InputLine>(Rect{17, 4, 70, 5}, descriptionMax));
  insert(std::make_unique<tui::Label>(Rect{2, 4, 15, 5}, "Description", description_));
  quantity_ =
      insert(std::make_unique<tui::InputLine>(Rect{17, 6, 70, 7}, QuantityInputLength(quantity)));
  insert(std::make_unique<tui::Label>(Rect{2, 6, 15, 7}, "Quantity", quantity_));
  insert(std::make_unique<tui::StaticText>(
      Rect{3, 8, 70, 9}, "Press <Tab> for next field, <Shift>+<Tab> for previous field."));
  insert(std::make_unique<tui::Button>(Rect{50, 10, 60, 12}, "~O~K", tui::cmOK, tui::bfDefault));
  insert(std::make_unique<tui::Button>(Rect{61, 10, 71, 12}, "~C~ancel", tui::cmCancel,
                                       tui::bfNormal));
  description_->setData(std::string(description));
  quantity_->setData(QuantityText(quantity));
  description_->select();
}

std::optional<ItemInput> EnterItem(tui::Application& app, std::uint16_t itemNumber,
                                   const ItemInput& initial) {
  std::optional<ItemInput> entered;
  app.executeDialog(std::make_unique<ItemDialog>(itemNumber, initial.description, initial.quantity),
                    [&](ItemDialog& dialog, tui::Command result) {
                      ItemInput input{dialog.descriptionInput().data(), 0};
                      if (!ParseQuantity(dialog.quantityInput().data(), input.quantity)) {
                        reporter().error("Quantity is invalid. Stationery not added nor modified.");
                        return tui::cmCancel;
                      }
                      if (result == tui::cmOK) entered = std::move(input);
                      return result;
                    });
  return entered;
}

}  // namespace qb
