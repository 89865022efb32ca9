/*
 * Asks for a counted quantity and a remark and hands them back as a MovementInput, or as nothing.
 * The constructor lays out the rows with the form.h helpers; EnterCount runs the dialog and reads
 * both inputs in the callback it gives to executeDialog.
 */
#include "dialogs/count_dialog.h"

#include <memory>

#include "dialogs/form.h"
#include "stock/item_input.h"
#include "sys/reporter.h"
#include "tui/views/application.h"
#include "tui/views/input_line.h"

namespace qb {

namespace {

constexpr int CountedChars = 4;
constexpr int RemarkChars = 80;

}  // namespace

CountDialog::CountDialog(const CountShown& shown) : tui::Dialog(EntryDialogBounds, "Count") {
  options |= tui::ofCentered;
  // Shown literally: a description is data, so its bytes 3 and 13 are no layout directives.
  AddTextRow(*this, 2, "Stationery", shown.description, 70, /*literal=*/true);
  AddTextRow(*this, 3, "On hand", std::to_string(shown.onHand), 70);
  AddTextRow(*this, 4, "Last counted", shown.lastCounted, 70, /*literal=*/true);
  // Both pointers are borrowed: the dialog owns the inputs, so they hold only while it lives.
  counted_ = AddFieldRow(*this, 5, "Counted", CountedChars);
  remark_ = AddFieldRow(*this, 6, "Remark", RemarkChars);
  AddEntryFoot(*this);
  counted_->select();
}

std::optional<MovementInput> EnterCount(tui::Application& app, const CountShown& shown) {
  std::optional<MovementInput> entered;
  app.executeDialog(std::make_unique<CountDialog>(shown),
                    [&](CountDialog& dialog, tui::Command result) {
                      MovementInput input{0, dialog.remarkInput().data()};
                      // Left empty and cancelled: nothing was entered, nothing is discarded.
                      if (result != tui::cmOK && dialog.countedInput().data().empty())
                        return result;
                      if (!ParseQuantity(dialog.countedInput().data(), input.quantity)) {
                        reporter().error("Quantity is invalid. Record discarded.");
                        // Replaces even cmOK, so the dialog's own result agrees with the empty
                        // value EnterCount returns.
                        return tui::cmCancel;
                      }
                      // OK alone fills `entered`; a valid quantity typed before Cancel is dropped
                      // without a message.
                      if (result == tui::cmOK) entered = std::move(input);
                      return result;
                    });
  return entered;
}

}  // namespace qb
