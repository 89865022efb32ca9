#pragma once
// The levels dialog: an item's minimum, order-up-to quantity and where it is kept, with its
// description and quantity on hand shown above them.

#include <cstdint>
#include <optional>
#include <string_view>

#include "stock/item_levels.h"
#include "tui/views/dialog.h"

namespace tui {
class Application;
class InputLine;
}  // namespace tui

namespace qb {

// Inputs of the numbers take this many characters ("-32768").
inline constexpr int LevelChars = 6;

// Refusals of what the levels dialog was left holding after OK.
inline constexpr std::string_view MinimumInvalidText =
    "Minimum must be a whole number from -32768 to 32767. Levels not changed.";
inline constexpr std::string_view OrderUpToInvalidText =
    "Order up to must be a whole number from -32768 to 32767. Levels not changed.";
inline constexpr std::string_view OrderUpToBelowMinimumText =
    "Order up to is below the minimum. Levels not changed.";

// 75 x 13, centred, titled "Levels": the description beside "Stationery" (one row, broken at
// blanks), the quantity on hand, then the inputs Minimum and Order up to (LevelChars each) and
// Where kept (WhereKeptChars), the hint, OK (default) and Cancel. The inputs start holding
// `levels` (blank for a value not given), and Minimum has the focus.
class LevelsDialog : public tui::Dialog {
 public:
  LevelsDialog(std::string_view description, std::int16_t onHand, const ItemLevels& levels);

  tui::InputLine& minimumInput() const { return *minimum_; }
  tui::InputLine& orderUpToInput() const { return *orderUpTo_; }
  tui::InputLine& whereKeptInput() const { return *whereKept_; }

 private:
  tui::InputLine* minimum_;
  tui::InputLine* orderUpTo_;
  tui::InputLine* whereKept_;
};

// A level as typed: blank (nothing given, `value` empty) or a number that ParseNumber converts,
// blanks around it allowed, within -32768..32767. False when it is neither.
bool ParseLevelInput(std::string_view text, std::optional<std::int16_t>& value);

// Runs the levels dialog on the desktop and returns the levels it holds after OK; nothing after
// Cancel, Esc or the close box. After OK, a number that does not convert or lies outside
// -32768..32767, or an order-up-to below the minimum, is refused with its message
// (MinimumInvalidText, OrderUpToInvalidText, OrderUpToBelowMinimumText) and gives nothing.
std::optional<ItemLevels> EnterLevels(tui::Application& app, std::string_view description,
                                      std::int16_t onHand, const ItemLevels& initial);

}  // namespace qb
