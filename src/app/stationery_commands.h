#pragma once
// The flows of the Stationery menu: Add, Edit, Remove, Levels and View, and About.

namespace tui {
class Application;
}

namespace qb {

class CommandDialogs;
struct PickedItem;

// Add: shows the next free number, asks for the new item and stores it (StoreNewItem) at the
// number free then. True when it was stored.
bool AddItem(CommandDialogs& dialogs);
// Edit: picks the item, asks for its description and quantity, and stores a new description
// (StoreDescription); a changed quantity is refused with its message. True when it was stored.
bool EditItem(CommandDialogs& dialogs);
bool EditItemOf(CommandDialogs& dialogs, const PickedItem& item);
// Remove: picks the item, asks for confirmation and removes it with its log (RemovePickedItem).
// True when it was removed.
bool RemoveItem(CommandDialogs& dialogs);
bool RemoveItemOf(CommandDialogs& dialogs, const PickedItem& item);

// Levels: picks the item, shows its description, quantity on hand and levels, asks for new ones
// and stores them (StoreItemLevels) when they differ. True when they were stored.
bool SetItemLevels(CommandDialogs& dialogs);
// EditItemOf, RemoveItemOf and SetItemLevelsOf: the same on `item`, picked already.
bool SetItemLevelsOf(CommandDialogs& dialogs, const PickedItem& item);

// The menu's commands: the flows above with the screen's dialogs, and About; View browses the
// list with the keys that act on its focused item (ViewItems, list_actions.h).
void AddItemCommand(tui::Application& app);
void EditItemCommand(tui::Application& app);
void RemoveItemCommand(tui::Application& app);
void ItemLevelsCommand(tui::Application& app);
void ViewItemsCommand(tui::Application& app);
void AboutCommand(tui::Application& app);

}  // namespace qb
