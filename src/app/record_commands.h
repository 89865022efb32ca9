#pragma once
// The flows of the Record menu: In, Out, Count, View Log and Print Log.

namespace tui {
class Application;
}

#include "logs/movement_entry.h"

namespace qb {

class CommandDialogs;
struct PickedItem;

// In or Out: picks the item, asks for the movement, and books it on the quantity on the disk
// then (Book, AddOrSubtract), dated when the command started. True when it was booked.
bool RecordMovement(CommandDialogs& dialogs, Direction direction);
// The same on `item`, picked already (number 0: nothing happens).
bool RecordMovementOf(CommandDialogs& dialogs, const PickedItem& item, Direction direction);

// Count: picks the item, shows its quantity on hand and when it was last counted (the journal's
// last count line of the item, or "never"), asks for the counted quantity and a remark, and
// books the count (Book, SetToCount): the difference from the quantity on the disk then, In or
// Out, with the remark CountRemark makes; a count that finds the book right books 0 In. Dated
// when the command started. True when it was booked.
bool CountItem(CommandDialogs& dialogs);
// The same on `item`, picked already.
bool CountItemOf(CommandDialogs& dialogs, const PickedItem& item);

// The menu's commands: the flows above with the screen's dialogs.
void StockInCommand(tui::Application& app);
void StockOutCommand(tui::Application& app);
void CountCommand(tui::Application& app);
void ViewLogCommand(tui::Application& app);
void PrintLogCommand(tui::Application& app);
// View Log and Print Log on `item`, picked already: the item's log in a window on the desktop
// (true when the window was made), or printed.
bool ViewLogOf(tui::Application& app, const PickedItem& item);
void PrintLogOf(const PickedItem& item);

}  // namespace qb
