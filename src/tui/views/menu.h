#pragma once
// Menu definitions: the items of the menu bar and of the menus it opens.

#include <string>
#include <vector>

#include "tui/input/commands.h"
#include "tui/input/keys.h"

namespace tui {

struct MenuItem {
  std::string text;       // "~A~dd...": the letter between tildes is the hot letter
  std::string keyText;    // shown at the right of the item ("F9"), may be empty
  KeyCode key = kbNoKey;  // shortcut key that gives the command from anywhere
  Command command = 0;
  std::uint16_t helpCtx = 0;
  std::vector<MenuItem> submenu;  // items of the menu this item opens
  bool disabled = false;          // shown dimmed; can be highlighted but not chosen

  bool isSeparator() const { return text.empty() && command == 0 && submenu.empty(); }
  bool isSubmenu() const { return !submenu.empty(); }

  static MenuItem item(std::string text, Command c, KeyCode key = kbNoKey,
                       std::string keyText = {}) {
    MenuItem m;
    m.text = std::move(text);
    m.command = c;
    m.key = key;
    m.keyText = std::move(keyText);
    return m;
  }
  static MenuItem sub(std::string text, std::vector<MenuItem> items) {
    MenuItem m;
    m.text = std::move(text);
    m.submenu = std::move(items);
    return m;
  }
  static MenuItem separator() { return {}; }
};

}  // namespace tui
