#pragma once
// The flows of the Record menu: In, Out, Count, View Log and Print Log.

namespace tui {
class Application;
}

#include "logs/movement_entry.h"

namespace qb {

class CommandDialogs;

// In or Out: picks the item, asks for the movement, and books it on the quantity on the disk
// then (Book, AddOrSubtract), dated when the command started. True when it was booked.
bool RecordMovement(CommandDialogs& dialogs, Direction direction);

// Count: picks the item, shows its quantity on hand and when it was last counted (the journal's
// last count line of the item, or "never"), asks for the counted quantity and a remark, and
// books the count (Book, SetToCount): the difference from the quantity on the disk then, In or
// Out, with the remark CountRemark makes; a count that finds the book right books 0 In. Dated
// when the command started. True when it was booked.
bool CountItem(CommandDialogs& dialogs);

// The menu's commands: the flows above with the screen's dialogs.
void StockInCommand(tui::Application& app);
void StockOutCommand(tui::Application& app);
void CountCommand(tui::Application& app);
void ViewLogCommand(tui::Application& app);
void PrintLogCommand(tui::Application& app);

}  // namespace qb
