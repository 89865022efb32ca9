#pragma once
// The flows of the Record menu: In, Out, View Log and Print Log.

namespace tui {
class Application;
}

#include "logs/movement_entry.h"

namespace qb {

class CommandDialogs;

// In or Out: picks the item, asks for the movement, and books it on the quantity on the disk
// then (Book, AddOrSubtract), dated when the command started. True when it was booked.
bool RecordMovement(CommandDialogs& dialogs, Direction direction);

// The menu's commands: the flows above with the screen's dialogs.
void StockInCommand(tui::Application& app);
void StockOutCommand(tui::Application& app);
void ViewLogCommand(tui::Application& app);
void PrintLogCommand(tui::Application& app);

}  // namespace qb
