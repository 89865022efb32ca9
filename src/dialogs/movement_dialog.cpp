/*
 * Takes the quantity and remark of one movement and, when the caller supplies `after`, shows the
 * balance it would leave. Each event the dialog handles ends in showBalance, which reads the
 * quantity text with ParseQuantity, the same parser EnterMovement uses at the end, so the row and
 * the final check agree on what a quantity is. The row only informs: EnterMovement does not test
 * the balance.
 */
#include "dialogs/movement_dialog.h"

#include <memory>
#include <string>
#include <utility>

#include "dialogs/form.h"
#include "dialogs/item_dialog.h"
#include "stock/item_input.h"
#include "sys/reporter.h"
#include "tui/views/application.h"
#include "tui/views/input_line.h"
#include "tui/views/static_text.h"

namespace qb {

namespace {

constexpr std::size_t TitleChars = 80;
constexpr int RemarkChars = 80;
// The free row between the quantity and the remark, from the inputs' column to the hint's end.
constexpr tui::Rect BalanceRow{17, 5, 70, 6};

}  // namespace

std::string BalanceText(const OnHandShown& shown, std::string_view text) {
  std::string line = "On hand " + std::to_string(shown.onHand);
  std::int16_t quantity = 0;
  if (!ParseQuantity(text, quantity)) return line + ", the quantity is invalid";
  // `after` must hold a function here, since calling an empty std::function throws.
  const int after = shown.after(quantity);
  line += ", balance after " + std::to_string(after);
  // The balance is an int, so it can pass the 16-bit limits and still be shown: 32760 on hand and
  // a rule that adds 10 gives "balance after 32770, past 32767".
  if (after > 32767) return line + ", past 32767";
  if (after < -32768) return line + ", past -32768";
  return line;
}

MovementDialog::MovementDialog(std::string_view title, std::string_view description,
                               std::int16_t quantity, std::string_view remark, OnHandShown shown)
    : tui::Dialog(EntryDialogBounds, title.substr(0, std::min(title.size(), TitleChars))),
      shown_(std::move(shown)) {
  options |= tui::ofCentered;
  // Shown literally: a description is data, so its bytes 3 and 13 are no layout directives.
  // The text still breaks at blanks, and the one row shows the words that fit.
  AddTextRow(*this, 2, "Stationery", std::string(description), 70, /*literal=*/true);
  quantity_ =
      AddFieldRow(*this, 4, "Quantity", QuantityInputLength(quantity), QuantityText(quantity));
  remark_ = AddFieldRow(*this, 6, "Remark", RemarkChars, std::string(remark));
  AddEntryFoot(*this);
  // Tests shown_ because the parameter was moved from above. The row is made after quantity_ is
  // set, as showBalance reads that input.
  if (shown_.after) {
    balance_ = insert(std::make_unique<tui::StaticText>(BalanceRow, std::string()));
    showBalance();
  }
  quantity_->select();
}

void MovementDialog::handleEvent(tui::Event& e) {
  // The base goes first, so a key just typed is already in the input when the balance is worked
  // out.
  tui::Dialog::handleEvent(e);
  showBalance();
}

void MovementDialog::showBalance() {
  // Without `after` there is no row, and returning here also keeps BalanceText from calling the
  // empty function.
  if (balance_ == nullptr) return;
  std::string text = BalanceText(shown_, quantity_->data());
  // This runs after every event, so the text is set only when it differs.
  if (text != balance_->text()) balance_->setText(std::move(text));
}

std::optional<MovementInput> EnterMovement(tui::Application& app, std::string_view title,
                                           std::string_view description,
                                           const MovementInput& initial, const OnHandShown& shown) {
  std::optional<MovementInput> entered;
  app.executeDialog(
      std::make_unique<MovementDialog>(title, description, initial.quantity, initial.remark, shown),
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
