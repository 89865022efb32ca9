/*
 * Asks for the counted quantity of one item in a stocktake and turns the way the dialog ended into
 * a StocktakeAnswer. OK, Skip and Stop arrive as cmOK, cmNo and cmCancel, and the callback in
 * EnterStocktakeCount maps them to Book, Skip and Stop, or to Again when OK came with a quantity
 * that does not parse. Nothing is booked here; the answer only tells the caller what was chosen.
 * AskStocktakeResume is a separate question with three outcomes, built from a plain dialog.
 */
#include "dialogs/stocktake_dialog.h"

#include <memory>

#include "dialogs/form.h"
#include "stock/item_input.h"
#include "sys/reporter.h"
#include "tui/input/commands.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/input_line.h"
#include "tui/views/static_text.h"

namespace qb {

namespace {

constexpr int CountedChars = 4;
constexpr int RemarkChars = 80;

std::string ProgressText(const StocktakeShown& shown) {
  return std::to_string(shown.counted) + " of " + std::to_string(shown.total) + " counted";
}

}  // namespace

StocktakeDialog::StocktakeDialog(const StocktakeShown& shown)
    : tui::Dialog(EntryDialogBounds, "Stocktake") {
  options |= tui::ofCentered;
  // Shown literally: a description or a place is data, so its bytes 3 and 13 are no directives.
  AddTextRow(*this, 2, "Stationery", shown.description, 70, /*literal=*/true);
  // An item without a place gets words of its own, so the row is not left blank.
  AddTextRow(*this, 3, "Where kept",
             shown.whereKept.empty() ? std::string("no place given") : shown.whereKept, 70,
             /*literal=*/true);
  AddTextRow(*this, 4, "Progress", ProgressText(shown), 70);
  counted_ = AddFieldRow(*this, 5, "Counted", CountedChars);
  remark_ = AddFieldRow(*this, 6, "Remark", RemarkChars);
  AddHintLine(*this, 8, StocktakeHint);
  // Three ways out need three commands: Skip gives cmNo to stay apart from Stop, which gives
  // cmCancel.
  insert(
      std::make_unique<tui::Button>(tui::Rect{39, 10, 49, 12}, "~O~K", tui::cmOK, tui::bfDefault));
  insert(
      std::make_unique<tui::Button>(tui::Rect{50, 10, 60, 12}, "~S~kip", tui::cmNo, tui::bfNormal));
  insert(std::make_unique<tui::Button>(tui::Rect{61, 10, 71, 12}, "S~t~op", tui::cmCancel,
                                       tui::bfNormal));
  counted_->select();
}

StocktakeAnswer EnterStocktakeCount(tui::Application& app, const StocktakeShown& shown) {
  StocktakeAnswer answer;
  app.executeDialog(std::make_unique<StocktakeDialog>(shown),
                    [&](StocktakeDialog& dialog, tui::Command result) {
                      const std::string& text = dialog.countedInput().data();
                      // Skip leaves before the quantity is parsed, so whatever was typed is
                      // dropped without a message.
                      if (result == tui::cmNo) {
                        answer.action = StocktakeAnswer::Action::Skip;
                        return result;
                      }
                      MovementInput input{0, dialog.remarkInput().data()};
                      // Parsed once for both branches below, which treat a failure differently:
                      // Stop reports it and still stops, while OK reports it and asks for another
                      // try.
                      const bool valid = ParseQuantity(text, input.quantity);
                      // Every result other than cmNo and cmOK counts as Stop. An empty input gives
                      // no message then, as nothing was typed that could be wrong.
                      if (result != tui::cmOK) {
                        // Nothing is booked either way; a quantity typed wrong is still said so.
                        if (!text.empty() && !valid)
                          reporter().error("Quantity is invalid. Record discarded.");
                        answer.action = StocktakeAnswer::Action::Stop;
                        return result;
                      }
                      if (!valid) {
                        reporter().error("Quantity is invalid. Record discarded.");
                        // The dialog has already ended, so showing it again is up to the caller;
                        // the remark typed is not passed back.
                        answer.action = StocktakeAnswer::Action::Again;
                        return result;
                      }
                      // The one path on which the quantity and remark reach the answer.
                      answer = {StocktakeAnswer::Action::Book, std::move(input)};
                      return result;
                    });
  return answer;
}

StocktakeResume AskStocktakeResume(tui::Application& app, const std::string& text) {
  auto d = std::make_unique<tui::Dialog>(tui::Rect{0, 0, 50, 9}, "Stocktake");
  d->options |= tui::ofCentered;
  d->insert(std::make_unique<tui::StaticText>(tui::Rect{3, 2, 47, 6}, text, true));
  d->insert(
      std::make_unique<tui::Button>(tui::Rect{8, 6, 18, 8}, "~G~o On", tui::cmYes, tui::bfDefault));
  d->insert(
      std::make_unique<tui::Button>(tui::Rect{20, 6, 30, 8}, "~N~ew", tui::cmNo, tui::bfNormal));
  d->insert(std::make_unique<tui::Button>(tui::Rect{32, 6, 42, 8}, "~C~ancel", tui::cmCancel,
                                          tui::bfNormal));
  const tui::Command result = app.executeDialog(std::move(d));
  // Any command but cmYes and cmNo becomes Cancel, so neither going on nor starting anew happens
  // without its own button's command.
  return result == tui::cmYes  ? StocktakeResume::GoOn
         : result == tui::cmNo ? StocktakeResume::New
                               : StocktakeResume::Cancel;
}

}  // namespace qb
