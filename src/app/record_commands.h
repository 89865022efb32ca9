#pragma once
// The flows of the Record menu: In, Out, View Log and Print Log.

namespace tui {
class Application;
}

namespace qb {

void StockInCommand(tui::Application& app);
void StockOutCommand(tui::Application& app);
void ViewLogCommand(tui::Application& app);
void PrintLogCommand(tui::Application& app);

}  // namespace qb
