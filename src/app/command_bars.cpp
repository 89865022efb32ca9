/*
 * Turns the flat command table into what the screen needs: nested menus, a status line in order of
 * place, the flow behind a command number and a list of keys. Each function makes its own pass
 * over the rows it is given and keeps no state, so one row can feed several of them.
 */
#include "app/command_bars.h"

#include <algorithm>
#include <string>

namespace qb {

std::vector<tui::MenuItem> MenuBarItems(std::span<const MenuTitle> titles,
                                        std::span<const CommandRow> rows) {
  std::vector<tui::MenuItem> menus;
  for (const MenuTitle& title : titles) {
    std::vector<tui::MenuItem> items;
    for (const CommandRow& row : rows) {
      // A row whose menu matches no title lands in no menu, yet it can still give a status item or
      // a key.
      if (row.menu != title.menu) continue;
      items.push_back(row.command == 0 ? tui::MenuItem::separator()
                                       : tui::MenuItem::item(std::string(row.item), row.command,
                                                             row.key, std::string(row.keyText)));
    }
    menus.push_back(tui::MenuItem::sub(std::string(title.text), std::move(items)));
  }
  return menus;
}

std::vector<tui::StatusItem> StatusLineItems(std::span<const CommandRow> rows) {
  std::vector<const CommandRow*> placed;
  for (const CommandRow& row : rows)
    if (row.status.place > 0) placed.push_back(&row);
  // Pointers are sorted, not rows, so the table itself stays in menu order. Two rows with the same
  // place would come out in no fixed order.
  std::sort(placed.begin(), placed.end(), [](const CommandRow* a, const CommandRow* b) {
    return a->status.place < b->status.place;
  });
  std::vector<tui::StatusItem> items;
  items.reserve(placed.size());
  for (const CommandRow* row : placed)
    items.push_back({std::string(row->status.text), row->status.withKey ? row->key : tui::kbNoKey,
                     row->command});
  return items;
}

Flow FlowOf(std::span<const CommandRow> rows, tui::Command command) {
  const auto row = std::find_if(rows.begin(), rows.end(), [command](const CommandRow& r) {
    return r.command == command && r.flow != nullptr;
  });
  return row == rows.end() ? nullptr : row->flow;
}

// The entries only view the table's texts, so the table must outlive the list.
std::vector<KeyHelp> KeyList(std::span<const CommandRow> rows) {
  std::vector<KeyHelp> keys;
  for (const CommandRow& row : rows)
    if (row.key != tui::kbNoKey) keys.push_back({row.keyText, row.purpose});
  return keys;
}

}  // namespace qb
