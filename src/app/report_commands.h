#pragma once
// The flows of the Reports menu: the stock list, the movements over a period and the consumption
// by month, each shown in a report window or printed through the spooler.

#include <string_view>

namespace tui {
class Application;
}

namespace qb {

// The period dialog's refusals.
inline constexpr std::string_view FromNotADateText =
    "From must be a day written DD/MM/YYYY, as 01/12/2026.";
inline constexpr std::string_view ToNotADateText =
    "To must be a day written DD/MM/YYYY, as 31/12/2026.";
inline constexpr std::string_view PeriodBackwardsText = "The period ends before it begins.";
// The consumption report keeps a figure a month for every item, so it takes at most ten years
// (MaxConsumptionMonths); the dialog refuses a longer period rather than cut it short.
inline constexpr std::string_view ConsumptionTooLongText =
    "A consumption report takes at most 120 months (ten years).";

// Stock List: asks the order (as the picker sorts, or by where kept) and shows the list in a
// report window; Print Stock List prints it.
void StockListCommand(tui::Application& app);
void PrintStockListCommand(tui::Application& app);
// Movements: asks the period (this month to begin with, afterwards the period last asked for;
// this month, last month and this year offered) and shows, per item, the opening balance, in,
// out, closing balance and the number of movements; Print Movements prints them.
void MovementsCommand(tui::Application& app);
void PrintMovementsCommand(tui::Application& app);
// Consumption: asks the period (the last twelve months to begin with, afterwards the period last
// asked for; this year and the year before offered) and shows each item's goods out by month;
// Print Consumption prints it.
void ConsumptionCommand(tui::Application& app);
void PrintConsumptionCommand(tui::Application& app);

// A report over the logs that the user gave up, or whose items could not be listed (reported
// already), shows no window and prints nothing.

}  // namespace qb
