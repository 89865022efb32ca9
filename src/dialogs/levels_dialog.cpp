/*
 * Lets the user edit an item's two optional levels and its place text, and turns what was typed
 * back into values. The levels travel as text: LevelInputText fills the inputs and ParseLevelInput
 * reads them back. EnterLevels does that reading in the callback it hands to executeDialog, so a
 * refusal comes after OK and the caller gets an empty result.
 */
#include "dialogs/levels_dialog.h"

#include <memory>
#include <string>

#include "dialogs/form.h"
#include "stock/item_input.h"
#include "stock/parse_number.h"
#include "sys/reporter.h"
#include "tui/views/application.h"
#include "tui/views/input_line.h"

namespace qb {

namespace {

// An empty optional becomes blank text, which ParseLevelInput reads as empty again, so a level not
// given stays so when OK is pressed without editing.
std::string LevelInputText(const std::optional<std::int16_t>& value) {
  return value ? QuantityText(*value) : std::string();
}

}  // namespace

LevelsDialog::LevelsDialog(std::string_view description, std::int16_t onHand,
                           const ItemLevels& levels)
    : tui::Dialog(EntryDialogBounds, "Levels") {
  options |= tui::ofCentered;
  // Shown literally: a description is data, so its bytes 3 and 13 are no layout directives.
  AddTextRow(*this, 2, "Stationery", std::string(description), 70, /*literal=*/true);
  AddTextRow(*this, 3, "On hand", QuantityText(onHand), 35);
  minimum_ = AddFieldRow(*this, 4, "Minimum", LevelChars, LevelInputText(levels.minimum));
  orderUpTo_ = AddFieldRow(*this, 5, "Order up to", LevelChars, LevelInputText(levels.orderUpTo));
  whereKept_ = AddFieldRow(*this, 6, "Where kept", static_cast<int>(WhereKeptChars),
                           levels.whereKept.substr(0, WhereKeptChars));
  AddEntryFoot(*this);
  minimum_->select();
}

bool ParseLevelInput(std::string_view text, std::optional<std::int16_t>& value) {
  // Cleared first, so blank or refused text leaves no earlier value behind.
  value.reset();
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.find_first_not_of(' ') == std::string_view::npos) return true;
  std::int32_t number = 0;
  // The range is tested on the 32-bit number before narrowing: 40000 is refused, where the cast
  // would make it -25536.
  if (!ParseNumber(text, number) || number < -32768 || number > 32767) return false;
  value = static_cast<std::int16_t>(number);
  return true;
}

std::optional<ItemLevels> EnterLevels(tui::Application& app, std::string_view description,
                                      std::int16_t onHand, const ItemLevels& initial) {
  std::optional<ItemLevels> entered;
  app.executeDialog(
      std::make_unique<LevelsDialog>(description, onHand, initial),
      [&](LevelsDialog& dialog, tui::Command result) {
        if (result != tui::cmOK) return result;
        ItemLevels levels;
        levels.whereKept = dialog.whereKeptInput().data();
        if (!ParseLevelInput(dialog.minimumInput().data(), levels.minimum)) {
          reporter().error(MinimumInvalidText);
          return tui::cmCancel;
        }
        if (!ParseLevelInput(dialog.orderUpToInput().data(), levels.orderUpTo)) {
          reporter().error(OrderUpToInvalidText);
          return tui::cmCancel;
        }
        // Compared only when both are given; equal levels pass, so 10 and 10 is taken and 10 and 9
        // refused.
        if (levels.minimum && levels.orderUpTo && *levels.orderUpTo < *levels.minimum) {
          reporter().error(OrderUpToBelowMinimumText);
          return tui::cmCancel;
        }
        // Set only after all the checks, so each early return leaves `entered` empty.
        entered = std::move(levels);
        return result;
      });
  return entered;
}

}  // namespace qb
