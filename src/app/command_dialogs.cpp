/*
 * Answers the command flows' questions by opening dialogs on one application's desktop. Each
 * method hands its arguments, with the application first, to a matching dialog function and
 * returns that function's result unchanged, except that the confirmation turns the message box's
 * command into a bool. The object holds nothing but a reference to the application, which must
 * therefore outlive it.
 */
#include "app/command_dialogs.h"

#include "tui/input/commands.h"
#include "tui/views/application.h"
#include "tui/views/message_box.h"

namespace qb {

PickedItem ScreenDialogs::pickItem() {
  return PickStockItem(app_);
}

std::optional<ItemInput> ScreenDialogs::enterItem(std::uint16_t number, const ItemInput& initial) {
  return EnterItem(app_, number, initial);
}

std::optional<MovementInput> ScreenDialogs::enterMovement(std::string_view title,
                                                          std::string_view description,
                                                          const MovementInput& initial,
                                                          const OnHandShown& shown) {
  return EnterMovement(app_, title, description, initial, shown);
}

std::optional<ItemLevels> ScreenDialogs::enterLevels(std::string_view description,
                                                     std::int16_t onHand,
                                                     const ItemLevels& initial) {
  return EnterLevels(app_, description, onHand, initial);
}

std::optional<MovementInput> ScreenDialogs::enterCount(const CountShown& shown) {
  return EnterCount(app_, shown);
}

std::optional<std::size_t> ScreenDialogs::chooseLine(std::string_view title,
                                                     std::string_view heading,
                                                     std::string_view description,
                                                     const std::vector<std::string>& rows) {
  return ChooseLine(app_, title, heading, description, rows);
}

// Only cmYes gives true; any other command the message box returns, however it was closed, counts
// as a refusal.
bool ScreenDialogs::confirm(const std::string& question) {
  return tui::messageBox(app_, question, tui::MessageKind::Confirm) == tui::cmYes;
}

}  // namespace qb
