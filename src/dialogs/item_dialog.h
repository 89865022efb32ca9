#pragma once
// The item entry dialog: the description and quantity of one stock item, added or edited.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "stock/item_input.h"
#include "tui/input/commands.h"
#include "tui/views/dialog.h"

namespace tui {
class Application;
class InputLine;
}  // namespace tui

namespace qb {

// What the item dialog holds: an item's description and quantity.
struct ItemInput {
  std::string description;
  std::int16_t quantity = 0;
  friend bool operator==(const ItemInput&, const ItemInput&) = default;
};

// The maximum length of a quantity input that starts with `quantity`: 4, or the length of
// its text when that is longer, so that a stored quantity such as 12345 shows whole and an
// untouched input gives the same value back.
int QuantityInputLength(std::int16_t quantity);

// 75 x 13, centred, titled "Stationery": the item number, the description input (at most 80
// characters, or the whole stored description when it is longer, up to 255), the quantity
// input, the hint, OK (default) and Cancel. The inputs start holding the given values, and the
// description input has the focus.
class ItemDialog : public tui::Dialog {
 public:
  ItemDialog(std::uint16_t itemNumber, std::string_view description, std::int16_t quantity);

  tui::InputLine& descriptionInput() const { return *description_; }
  tui::InputLine& quantityInput() const { return *quantity_; }

 private:
  tui::InputLine* description_;
  tui::InputLine* quantity_;
};

// Runs the item dialog on the desktop for item `itemNumber`, its inputs starting from
// `initial`, and returns what they hold after OK; nothing after Cancel, Esc or the close box.
// A quantity that does not convert, however the dialog ends, is reported as "Quantity is
// invalid. Stationery not added nor modified." and gives nothing too.
std::optional<ItemInput> EnterItem(tui::Application& app, std::uint16_t itemNumber,
                                   const ItemInput& initial);

}  // namespace qb
