#pragma once
// The movement entry dialog: the quantity and remark of one stock movement (In or Out) of an
// item.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tui/input/commands.h"
#include "tui/views/dialog.h"

namespace tui {
class Application;
class InputLine;
}  // namespace tui

namespace qb {

// What the movement dialog holds: the quantity moved and the remark.
struct MovementInput {
  std::int16_t quantity = 0;
  std::string remark;
  friend bool operator==(const MovementInput&, const MovementInput&) = default;
};

// 75 x 13, centred, with `title` (cut to 80 characters): the item's description beside
// "Stationery" on one row (broken at blanks, so only the words that fit show), the quantity
// input (4 characters), the remark input (80), the hint, OK (default) and Cancel. The inputs
// start holding the given values, and the quantity input has the focus.
class MovementDialog : public tui::Dialog {
 public:
  MovementDialog(std::string_view title, std::string_view description, std::int16_t quantity,
                 std::string_view remark);

  tui::InputLine& quantityInput() const { return *quantity_; }
  tui::InputLine& remarkInput() const { return *remark_; }

 private:
  tui::InputLine* quantity_;
  tui::InputLine* remark_;
};

// Runs the movement dialog titled `title` on the desktop for the item described as
// `description`, its inputs starting from `initial`, and returns what they hold after OK;
// nothing after Cancel, Esc or the close box. A quantity that does not convert, however the
// dialog ends, is reported as "Quantity is invalid. Record discarded." and gives nothing too.
std::optional<MovementInput> EnterMovement(tui::Application& app, std::string_view title,
                                           std::string_view description,
                                           const MovementInput& initial);

}  // namespace qb
