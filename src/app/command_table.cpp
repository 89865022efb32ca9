/*
 * Holds the one table that ties each command number to its menu entry, key, status line place,
 * purpose and flow, along with the titles of the menus. The data is constant and handed out as
 * spans, from which the menu bar, the status line, the key list and the lookup of a flow are
 * built. A command chosen on the screen thus leads back, through its number, to the function named
 * in its row. Adding a command here with its flow is enough for all of these to pick it up.
 */
#include "app/command_table.h"

#include "app/correction_commands.h"
#include "app/keys_screen.h"
#include "app/palette_commands.h"
#include "app/record_commands.h"
#include "app/reorder_commands.h"
#include "app/report_commands.h"
#include "app/stationery_commands.h"
#include "app/stocktake_commands.h"

namespace qb {

namespace {

using tui::cmClose;
using tui::cmMenu;
using tui::cmNext;
using tui::cmQuit;
using tui::cmZoom;

// The order here is the order of the menus on the bar. The tildes enclose the letter that opens a
// menu together with Alt: S, R and P, the last taken from inside "Reports" because R already
// belongs to "Record". A menu without a title here would not be shown, whatever rows name it.
constexpr MenuTitle Titles[] = {
    {Menu::Stationery, "~S~tationery"},
    {Menu::Record, "~R~ecord"},
    {Menu::Reports, "Re~p~orts"},
};

// The order of rows sets the order within each menu and in the key list, which runs F9, F11, F1,
// Alt+X, F2, F3, F5, F6, Alt+F3, F10. The status line goes by place instead, 1 to 8, and each
// place may be used once: F5 has 1, Alt+X has 4 although its row stands earlier, and "Quelbrix"
// has 8. A row with just a menu is a separator. Rows without a flow, such as Exit and Zoom, carry
// the framework's own commands. Within a menu each letter between tildes is used once, so a new
// entry needs a free one.
constexpr CommandRow Rows[] = {
    // The Stationery menu.
    {.command = cmAddItem,
     .menu = Menu::Stationery,
     .item = "~A~dd...",
     .purpose = "Add an item of stationery",
     .flow = AddItemCommand},
    {.command = cmEditItem,
     .menu = Menu::Stationery,
     .item = "~E~dit...",
     .purpose = "Change an item's description",
     .flow = EditItemCommand},
    {.command = cmRemoveItem,
     .menu = Menu::Stationery,
     .item = "~R~emove...",
     .purpose = "Remove an item and its log",
     .flow = RemoveItemCommand},
    {.command = cmViewItems,
     .menu = Menu::Stationery,
     .key = tui::kbF9,
     .keyText = "F9",
     .item = "~V~iew...",
     .purpose = "List the stationery",
     .flow = ViewItemsCommand},
    {.command = cmChoosePalette,
     .menu = Menu::Stationery,
     .item = "~C~olours...",
     .purpose = "Choose the screen's colours",
     .flow = ChoosePaletteCommand},
    {.command = cmKeys,
     .menu = Menu::Stationery,
     .key = tui::kbF11,
     .keyText = "F11",
     .item = "~K~eys...",
     .status = {.place = 6, .text = "~F11~ Keys"},
     .purpose = "List the keys and what they do",
     .flow = KeysCommand},
    {.menu = Menu::Stationery},
    {.command = cmAbout,
     .menu = Menu::Stationery,
     .key = tui::kbF1,
     .keyText = "F1",
     .item = "About...",
     .status = {.place = 8, .withKey = false, .text = "Quelbrix"},
     .purpose = "Show the version and the register",
     .flow = AboutCommand},
    {.command = cmQuit,
     .menu = Menu::Stationery,
     .key = tui::kbAltX,
     .keyText = "Alt+X",
     .item = "E~x~it",
     .status = {.place = 4, .text = "~Alt+X~ Exit"},
     .purpose = "Leave the program"},

    // The Record menu.
    {.command = cmStockIn,
     .menu = Menu::Record,
     .key = tui::kbF2,
     .keyText = "F2",
     .item = "~I~n...",
     .purpose = "Book stationery in",
     .flow = StockInCommand},
    {.command = cmStockOut,
     .menu = Menu::Record,
     .key = tui::kbF3,
     .keyText = "F3",
     .item = "~O~ut...",
     .purpose = "Book stationery out",
     .flow = StockOutCommand},
    {.command = cmCountItem,
     .menu = Menu::Record,
     .item = "~C~ount...",
     .purpose = "Count an item and book the difference",
     .flow = CountCommand},
    {.command = cmCorrectBooking,
     .menu = Menu::Record,
     .item = "Corr~e~ct...",
     .purpose = "Correct a booking by its opposite",
     .flow = CorrectBookingCommand},
    {.menu = Menu::Record},
    {.command = cmViewLog,
     .menu = Menu::Record,
     .item = "~V~iew Log...",
     .purpose = "Show an item's log",
     .flow = ViewLogCommand},
    {.command = cmPrintLog,
     .menu = Menu::Record,
     .item = "~P~rint Log...",
     .purpose = "Print an item's log",
     .flow = PrintLogCommand},
    {.menu = Menu::Record},
    {.command = cmItemLevels,
     .menu = Menu::Record,
     .item = "~L~evels...",
     .purpose = "Set an item's minimum, order up to and place",
     .flow = ItemLevelsCommand},
    {.command = cmReorderList,
     .menu = Menu::Record,
     .item = "~R~eorder List...",
     .purpose = "List the items at or below their minimum",
     .flow = ReorderListCommand},
    {.command = cmPrintReorderList,
     .menu = Menu::Record,
     .item = "Prin~t~ Reorder List...",
     .purpose = "Print the items at or below their minimum",
     .flow = PrintReorderListCommand},
    {.menu = Menu::Record},
    {.command = cmStocktake,
     .menu = Menu::Record,
     .item = "Stoc~k~take...",
     .purpose = "Count every item, one after the other",
     .flow = StocktakeCommand},
    {.command = cmPrintCountSheet,
     .menu = Menu::Record,
     .item = "Print Count S~h~eet...",
     .purpose = "Print the sheet to count the stock on",
     .flow = PrintCountSheetCommand},

    // The Reports menu.
    {.command = cmStockList,
     .menu = Menu::Reports,
     .item = "~S~tock List...",
     .purpose = "List every item with what is on hand",
     .flow = StockListCommand},
    {.command = cmMovements,
     .menu = Menu::Reports,
     .item = "~M~ovements...",
     .purpose = "Show what came in and went out in a period",
     .flow = MovementsCommand},
    {.command = cmConsumption,
     .menu = Menu::Reports,
     .item = "~C~onsumption...",
     .purpose = "Show the goods out of each month",
     .flow = ConsumptionCommand},
    {.menu = Menu::Reports},
    {.command = cmPrintStockList,
     .menu = Menu::Reports,
     .item = "~P~rint Stock List...",
     .purpose = "Print the stock list",
     .flow = PrintStockListCommand},
    {.command = cmPrintMovements,
     .menu = Menu::Reports,
     .item = "Print M~o~vements...",
     .purpose = "Print the movements of a period",
     .flow = PrintMovementsCommand},
    {.command = cmPrintConsumption,
     .menu = Menu::Reports,
     .item = "Print Co~n~sumption...",
     .purpose = "Print the goods out of each month",
     .flow = PrintConsumptionCommand},

    // The status line's own: the windows and the menu bar.
    {.command = cmZoom,
     .key = tui::kbF5,
     .keyText = "F5",
     .status = {.place = 1},
     .purpose = "Enlarge or restore the window"},
    {.command = cmNext,
     .key = tui::kbF6,
     .keyText = "F6",
     .status = {.place = 2},
     .purpose = "Go to the next window"},
    {.command = cmClose,
     .key = tui::kbAltF3,
     .keyText = "Alt+F3",
     .status = {.place = 3, .text = "~Alt+F3~ Close"},
     .purpose = "Close the window"},
    {.command = cmMenu,
     .key = tui::kbF10,
     .keyText = "F10",
     .status = {.place = 5, .text = "~F10~ Menu"},
     .purpose = "Open the menu bar"},
    {.status = {.place = 7, .text = "\xB3"}},
};

}  // namespace

// The span points into a constant array that lasts for the whole run, so callers may keep it and
// the texts it leads to without copying.
std::span<const MenuTitle> MenuTitles() {
  return Titles;
}

// Gives the rows in table order, including separators and the rows that belong to the status line
// alone, so a caller has to pick out what it needs: by menu, by a place above 0, by a key or by a
// flow. As with the titles, the span stays valid for the whole run.
std::span<const CommandRow> CommandTable() {
  return Rows;
}

}  // namespace qb
