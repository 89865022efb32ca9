#pragma once
// The keys of the stationery list that F9 (View) shows: each gives one of the commands that act
// on one item, on the item the list has focused, with no second picker. Afterwards the list comes
// back where it was, made anew from the register, so that it shows what the command changed.

#include <span>
#include <string_view>

#include "tui/input/commands.h"
#include "tui/input/keys.h"

namespace tui {
class Application;
}

namespace qb {

class CommandDialogs;
struct PickedItem;

struct ListAction {
  tui::Command command = 0;  // the command it gives (command_table.h)
  tui::KeyCode key = tui::kbNoKey;
  std::string_view keyText;  // "F2", "Ctrl+O"
  std::string_view purpose;  // what it does, for the keys screen
  // The command's flow on the item picked already; false when the list is not to come back
  // (View Log, once it has made the log's window: that is what the user wants to see).
  bool (*flow)(tui::Application& app, CommandDialogs& dialogs, const PickedItem& item) = nullptr;
};

// The list's keys, in the order the keys screen names them.
std::span<const ListAction> ListActions();

// View: browses the list; each of ListActions' keys runs its command's flow on the focused item,
// with the screen's dialogs, then opens the list again on that item (or, when it is gone or no
// longer shown, the one after it, else the one before), with the same find and filter texts.
// Enter and Esc end the browse as they always did.
void ViewItems(tui::Application& app);

}  // namespace qb
