#pragma once
// What the command flows ask the user: which item (the picker), what to enter (the item and
// movement dialogs) and whether to go on (the confirmation). On the screen the dialogs ask
// (ScreenDialogs); the tests that run the commands' own steps under crashes and at several desks
// at once answer in their place.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/count_dialog.h"
#include "dialogs/item_dialog.h"
#include "dialogs/item_picker.h"
#include "dialogs/levels_dialog.h"
#include "dialogs/line_choice_dialog.h"
#include "dialogs/movement_dialog.h"

namespace tui {
class Application;
}

namespace qb {

class CommandDialogs {
 public:
  virtual ~CommandDialogs() = default;
  // The item chosen, with the log name its line was listed with; number 0 for none.
  virtual PickedItem pickItem() = 0;
  // What the item dialog for item `number`, starting from `initial`, was left holding after OK;
  // nothing after Cancel or an invalid quantity.
  virtual std::optional<ItemInput> enterItem(std::uint16_t number, const ItemInput& initial) = 0;
  // What the movement dialog titled `title` for the item described as `description`, showing
  // the quantity on hand and the balance after as `shown` gives them, was left holding after OK;
  // nothing after Cancel or an invalid quantity.
  virtual std::optional<MovementInput> enterMovement(std::string_view title,
                                                     std::string_view description,
                                                     const MovementInput& initial,
                                                     const OnHandShown& shown) = 0;
  // The levels the levels dialog for the item described as `description`, with `onHand` on
  // hand, starting from `initial`, was left holding after OK; nothing after Cancel or a refused
  // value.
  virtual std::optional<ItemLevels> enterLevels(std::string_view description, std::int16_t onHand,
                                                const ItemLevels& initial) = 0;
  // The counted quantity and remark that the count dialog showing `shown` was left holding
  // after OK; nothing after Cancel or an invalid quantity.
  virtual std::optional<MovementInput> enterCount(const CountShown& shown) = 0;
  // The index of the row of `rows` (listed under `heading` for the item described as
  // `description`) chosen with OK; nothing after Cancel, or when `rows` is empty.
  virtual std::optional<std::size_t> chooseLine(std::string_view title, std::string_view heading,
                                                std::string_view description,
                                                const std::vector<std::string>& rows) = 0;
  // True when the user answered Yes to `question`.
  virtual bool confirm(const std::string& question) = 0;
};

// The dialogs on the desktop of `app`: PickStockItem, EnterItem, EnterMovement, EnterLevels,
// EnterCount, ChooseLine and the confirmation message box.
class ScreenDialogs final : public CommandDialogs {
 public:
  explicit ScreenDialogs(tui::Application& app) : app_(app) {}
  PickedItem pickItem() override;
  std::optional<ItemInput> enterItem(std::uint16_t number, const ItemInput& initial) override;
  std::optional<MovementInput> enterMovement(std::string_view title, std::string_view description,
                                             const MovementInput& initial,
                                             const OnHandShown& shown) override;
  std::optional<ItemLevels> enterLevels(std::string_view description, std::int16_t onHand,
                                        const ItemLevels& initial) override;
  std::optional<MovementInput> enterCount(const CountShown& shown) override;
  std::optional<std::size_t> chooseLine(std::string_view title, std::string_view heading,
                                        std::string_view description,
                                        const std::vector<std::string>& rows) override;
  bool confirm(const std::string& question) override;

 private:
  tui::Application& app_;
};

}  // namespace qb
