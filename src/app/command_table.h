#pragma once
// The program's commands in one table: each row gives a command's number, its menu item (menu,
// text with the hot letter, key and key text), its place on the status line, what it is for,
// and the flow that carries it out. The menu bar, the status line and the dispatch are all
// built from the table (command_bars.h); adding a command is one row here plus its flow.

#include <cstdint>
#include <span>
#include <string_view>

#include "tui/input/commands.h"
#include "tui/input/keys.h"

namespace tui {
class Application;
}

namespace qb {

// The program's own command numbers; the framework's (cmQuit, cmMenu, ...) come from tui.
inline constexpr tui::Command cmAbout = 1002;
inline constexpr tui::Command cmAddItem = 1003;
inline constexpr tui::Command cmEditItem = 1004;
inline constexpr tui::Command cmRemoveItem = 1005;
inline constexpr tui::Command cmStockIn = 1006;
inline constexpr tui::Command cmStockOut = 1007;
inline constexpr tui::Command cmViewItems = 1008;
inline constexpr tui::Command cmViewLog = 1009;
inline constexpr tui::Command cmPrintLog = 1010;
inline constexpr tui::Command cmChoosePalette = 1011;
inline constexpr tui::Command cmKeys = 1030;
inline constexpr tui::Command cmItemLevels = 1012;
inline constexpr tui::Command cmReorderList = 1013;
inline constexpr tui::Command cmPrintReorderList = 1014;
inline constexpr tui::Command cmCountItem = 1050;
inline constexpr tui::Command cmCorrectBooking = 1031;
inline constexpr tui::Command cmStocktake = 1060;
inline constexpr tui::Command cmPrintCountSheet = 1061;
inline constexpr tui::Command cmStockList = 1070;
inline constexpr tui::Command cmMovements = 1071;
inline constexpr tui::Command cmConsumption = 1072;
inline constexpr tui::Command cmPrintStockList = 1073;
inline constexpr tui::Command cmPrintMovements = 1074;
inline constexpr tui::Command cmPrintConsumption = 1075;

// The menus of the menu bar, from the left; None: a row without a menu item.
enum class Menu : std::uint16_t { None, Stationery, Record, Reports };

struct MenuTitle {
  Menu menu;
  std::string_view text;  // "~S~tationery": the letter between tildes is the hot letter
};

// Where a command shows on the status line.
struct StatusSlot {
  int place = 0;            // 1, 2, ...: its place from the left; 0: not on the status line
  bool withKey = true;      // false: only a click on it gives the command, not the row's key
  std::string_view text{};  // "~Alt+X~ Exit"; empty: not drawn, but its key works
};

// A command is carried out by a flow of the application.
using Flow = void (*)(tui::Application&);

// One row of the table. A row with command 0 is a separator: in its menu, or on the status
// line at its place.
struct CommandRow {
  tui::Command command = 0;
  Menu menu = Menu::None;
  tui::KeyCode key = tui::kbNoKey;  // the key that gives the command anywhere
  std::string_view keyText{};       // the key as the user reads it: "F9", "Alt+X"
  std::string_view item{};          // the menu item's text, the hot letter between tildes
  StatusSlot status{};
  std::string_view purpose{};  // what the command does, in a few words
  Flow flow = nullptr;         // nullptr: the framework serves the command
};

// The menus in the order the menu bar shows them.
std::span<const MenuTitle> MenuTitles();
// Every row; a menu shows its rows in table order.
std::span<const CommandRow> CommandTable();

}  // namespace qb
