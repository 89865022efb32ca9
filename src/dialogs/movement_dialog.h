#pragma once
// The movement entry dialog: the quantity and remark of one stock movement (In or Out) of the
// item in WorkRecord.

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/input/commands.h"
#include "tui/views/dialog.h"

namespace tui {
class Application;
class InputLine;
}  // namespace tui

namespace qb {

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

// Runs the movement dialog on the desktop for the item in WorkRecord and returns cmOK or
// cmCancel (Cancel button, Esc, close box). Both variables are always overwritten with what
// the inputs hold; a quantity that does not convert becomes 0 and is reported as "Quantity is
// invalid. Record discarded.", and the result is then cmCancel.
tui::Command EnterMovement(tui::Application& app, std::string_view title, std::int16_t& quantity,
                           std::string& remark);

}  // namespace qb
