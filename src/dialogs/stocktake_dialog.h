#pragma once
// The dialogs of the stocktake: the count of one item after the other, and the question what
// to do with a stocktake that is on record already.

#include <cstddef>
#include <string>

#include "dialogs/movement_dialog.h"
#include "tui/views/dialog.h"

namespace tui {
class Application;
class InputLine;
}  // namespace tui

namespace qb {

// What the stocktake dialog is shown with. No quantity on hand: the count is blind.
struct StocktakeShown {
  std::string description;
  std::string whereKept;  // "": no place given
  std::size_t counted = 0;
  std::size_t total = 0;
};

// The hint of the stocktake dialog.
inline constexpr std::string_view StocktakeHint =
    "Press <Enter> to book and go on, <Alt+S> to skip, <Esc> to stop.";

// 75 x 13, centred, titled "Stocktake": the item's description beside "Stationery", where it is
// kept ("no place given" when none), "n of m counted", the counted quantity input (4
// characters, empty) and the remark input (80), the hint, and the buttons OK (default),
// Skip (gives cmNo) and Stop (gives cmCancel). The counted quantity has the focus.
class StocktakeDialog : public tui::Dialog {
 public:
  explicit StocktakeDialog(const StocktakeShown& shown);

  tui::InputLine& countedInput() const { return *counted_; }
  tui::InputLine& remarkInput() const { return *remark_; }

 private:
  tui::InputLine* counted_;
  tui::InputLine* remark_;
};

// What the user did with one item of the stocktake.
struct StocktakeAnswer {
  enum class Action {
    Book,   // book `input` as the item's count
    Skip,   // go on to the next item without counting this one
    Stop,   // end the walk
    Again,  // the counted quantity was refused (reported): show the item again
  };
  Action action = Action::Stop;
  MovementInput input;
};

// Runs the stocktake dialog on the desktop. OK or Enter gives Book with the counted quantity and
// the remark, but a counted quantity that is empty or does not convert is reported as "Quantity
// is invalid. Record discarded." and gives Again; Skip gives Skip; Stop, Esc and the close box
// give Stop (after the same message when a quantity that does not convert was typed).
StocktakeAnswer EnterStocktakeCount(tui::Application& app, const StocktakeShown& shown);

// What to do with a stocktake on record.
enum class StocktakeResume { GoOn, New, Cancel };

// 50 x 9, centred, titled "Stocktake": `text` (shown literally, wrapped within 44 columns and 4
// rows) over the buttons "~G~o On" (the default), "~N~ew" and "~C~ancel"; Esc is Cancel.
StocktakeResume AskStocktakeResume(tui::Application& app, const std::string& text);

}  // namespace qb
