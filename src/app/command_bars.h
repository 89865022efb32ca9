#pragma once
// What is built from the command table: the menus of the menu bar, the items of the status
// line, the flow a command number runs, and the list of keys with what they are for.

#include <span>
#include <string_view>
#include <vector>

#include "app/command_table.h"
#include "tui/views/menu.h"
#include "tui/views/status_line.h"

namespace qb {

// One menu a title, in the titles' order, holding the rows of that menu in table order (a row
// with command 0 as a separator).
std::vector<tui::MenuItem> MenuBarItems(std::span<const MenuTitle> titles,
                                        std::span<const CommandRow> rows);

// The rows with a place on the status line (each place is one row's), by place; each gives its
// command when clicked and, unless it says otherwise, when its key is pressed.
std::vector<tui::StatusItem> StatusLineItems(std::span<const CommandRow> rows);

// The flow of the first row of `rows` with number `command` and a flow; nullptr when there is
// none (the framework's commands, and numbers no row has).
Flow FlowOf(std::span<const CommandRow> rows, tui::Command command);

// A key and what it does, as a list of the keys shows it.
struct KeyHelp {
  std::string_view keyText;
  std::string_view purpose;
  friend bool operator==(const KeyHelp&, const KeyHelp&) = default;
};

// Every row with a key, in table order.
std::vector<KeyHelp> KeyList(std::span<const CommandRow> rows);

}  // namespace qb
