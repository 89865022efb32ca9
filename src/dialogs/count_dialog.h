#pragma once
// The count dialog: the quantity counted of one item, with a remark, beside the quantity the
// register holds and when the item was last counted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/movement_dialog.h"
#include "tui/views/dialog.h"

namespace tui {
class Application;
class InputLine;
}  // namespace tui

namespace qb {

// What the count dialog is shown with.
struct CountShown {
  std::string description;
  std::int16_t onHand = 0;
  std::string lastCounted;  // "25/12/2026 13:05 by anna", or "never"
};

// 75 x 13, centred, titled "Count": the item's description beside "Stationery", the quantity on
// hand and when it was last counted, the counted quantity input (4 characters, empty at the
// start) and the remark input (80), the hint, OK (default) and Cancel. The counted quantity has
// the focus.
class CountDialog : public tui::Dialog {
 public:
  explicit CountDialog(const CountShown& shown);

  tui::InputLine& countedInput() const { return *counted_; }
  tui::InputLine& remarkInput() const { return *remark_; }

 private:
  tui::InputLine* counted_;
  tui::InputLine* remark_;
};

// Runs the count dialog on the desktop and returns the counted quantity and the remark after OK;
// nothing after Cancel, Esc or the close box. A counted quantity that does not convert, however
// the dialog ends, is reported as "Quantity is invalid. Record discarded." and gives nothing
// too, as in the movement dialog; so is an empty one after OK (a count is never taken as 0 by
// default), while a dialog cancelled with the input still empty ends without a message.
std::optional<MovementInput> EnterCount(tui::Application& app, const CountShown& shown);

}  // namespace qb
