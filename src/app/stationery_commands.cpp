#include "app/stationery_commands.h"

#include "tui/application.h"

namespace qb {

// The flows arrive with the register dialogs; until then the commands are reached and do
// nothing.
void AddItemCommand(tui::Application&) {}
void EditItemCommand(tui::Application&) {}
void RemoveItemCommand(tui::Application&) {}
void ViewItemsCommand(tui::Application&) {}
void AboutCommand(tui::Application&) {}

}  // namespace qb
