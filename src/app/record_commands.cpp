#include "app/record_commands.h"

#include "tui/application.h"

namespace qb {

void StockInCommand(tui::Application&) {}
void StockOutCommand(tui::Application&) {}
void ViewLogCommand(tui::Application&) {}
void PrintLogCommand(tui::Application&) {}

}  // namespace qb
