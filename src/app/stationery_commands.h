#pragma once
// The flows of the Stationery menu: Add, Edit, Remove and View, and About.

namespace tui {
class Application;
}

namespace qb {

void AddItemCommand(tui::Application& app);
void EditItemCommand(tui::Application& app);
void RemoveItemCommand(tui::Application& app);
void ViewItemsCommand(tui::Application& app);
void AboutCommand(tui::Application& app);

}  // namespace qb
