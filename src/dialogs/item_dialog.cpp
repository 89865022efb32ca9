/*
 * Lets the user enter or change an item's description and quantity, and returns them only when the
 * quantity converts and the dialog ends with OK. EnterItem builds an ItemDialog from the initial
 * values and reads its inputs back in the executeDialog callback.
 */
#include "dialogs/item_dialog.h"

#include <algorithm>
#include <memory>

#include "dialogs/form.h"
#include "sys/reporter.h"
#include "tui/views/application.h"
#include "tui/views/input_line.h"

namespace qb {

namespace {

constexpr int StoredDescriptionChars = 255;

}  // namespace

// For 7 the minimum of 4 applies; the five digits of 12345 widen the input to 5.
int QuantityInputLength(std::int16_t quantity) {
  return std::max(QuantityChars, static_cast<int>(QuantityText(quantity).size()));
}

ItemDialog::ItemDialog(std::uint16_t itemNumber, std::string_view description,
                       std::int16_t quantity)
    : tui::Dialog(EntryDialogBounds, "Stationery") {
  options |= tui::ofCentered;
  AddTextRow(*this, 2, "Item", std::to_string(itemNumber), 35);
  // A stored description longer than the 80 characters typed here (the record holds 255)
  // gets room to show whole, so an untouched Edit keeps it as it was.
  const int descriptionMax =
      std::clamp(static_cast<int>(description.size()), DescriptionChars, StoredDescriptionChars);
  // A description of 30 characters gets a limit of 80, one of 120 keeps 120, and 255 is the
  // ceiling.
  description_ = AddFieldRow(*this, 4, "Description", descriptionMax, std::string(description));
  quantity_ =
      AddFieldRow(*this, 6, "Quantity", QuantityInputLength(quantity), QuantityText(quantity));
  AddEntryFoot(*this);
  description_->select();
}

std::optional<ItemInput> EnterItem(tui::Application& app, std::uint16_t itemNumber,
                                   const ItemInput& initial) {
  std::optional<ItemInput> entered;
  app.executeDialog(std::make_unique<ItemDialog>(itemNumber, initial.description, initial.quantity),
                    [&](ItemDialog& dialog, tui::Command result) {
                      ItemInput input{dialog.descriptionInput().data(), 0};
                      // Tested before the result is looked at, so a quantity that does not convert
                      // is reported after Cancel too, and `entered` stays empty.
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
