#pragma once
// The movement entry dialog: the quantity and remark of one stock movement (In or Out) of an
// item.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tui/input/commands.h"
#include "tui/views/dialog.h"

namespace tui {
class Application;
class InputLine;
class StaticText;
}  // namespace tui

namespace qb {

// What the movement dialog holds: the quantity moved and the remark.
struct MovementInput {
  std::int16_t quantity = 0;
  std::string remark;
  friend bool operator==(const MovementInput&, const MovementInput&) = default;
};

// The quantity on hand, and what the booking would leave on hand for a quantity entered (the
// booking's own rule). Without `after` the dialog shows neither.
struct OnHandShown {
  int onHand = 0;
  std::function<int(std::int16_t quantity)> after;
};

// The balance row's text for the quantity input's `text`: the quantity on hand and the balance
// after the booking, or that the quantity is invalid, or that the balance would pass the
// register's limit of -32768..32767.
std::string BalanceText(const OnHandShown& shown, std::string_view text);

// 75 x 13, centred, with `title` (cut to 80 characters): the item's description beside
// "Stationery" on one row (broken at blanks, so only the words that fit show), the quantity
// input (4 characters), the remark input (80), the hint, OK (default) and Cancel. The inputs
// start holding the given values, and the quantity input has the focus. With `shown.after`,
// row 5 shows BalanceText of the quantity input, kept up to date as one types.
class MovementDialog : public tui::Dialog {
 public:
  MovementDialog(std::string_view title, std::string_view description, std::int16_t quantity,
                 std::string_view remark, OnHandShown shown = {});

  tui::InputLine& quantityInput() const { return *quantity_; }
  tui::InputLine& remarkInput() const { return *remark_; }

  // The dialog's handling, then the balance row brought up to date with the quantity input.
  void handleEvent(tui::Event& e) override;

 private:
  void showBalance();

  tui::InputLine* quantity_;
  tui::InputLine* remark_;
  OnHandShown shown_;
  tui::StaticText* balance_ = nullptr;
};

// Runs the movement dialog titled `title` on the desktop for the item described as
// `description`, its inputs starting from `initial`, and returns what they hold after OK;
// nothing after Cancel, Esc or the close box. A quantity that does not convert, however the
// dialog ends, is reported as "Quantity is invalid. Record discarded." and gives nothing too.
// `shown` gives the balance row (see MovementDialog).
std::optional<MovementInput> EnterMovement(tui::Application& app, std::string_view title,
                                           std::string_view description,
                                           const MovementInput& initial,
                                           const OnHandShown& shown = {});

}  // namespace qb
