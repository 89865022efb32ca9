#pragma once
// The menu bar on the top row: its menus open with F10, Alt+hot letter or a click, and
// its items' shortcut keys give their commands from anywhere.
//
// Layout: each title takes its width plus one blank on either side, the first from
// column 0 (" ~S~tationery  ~R~ecord "); a menu is pulled down with its box's left edge
// under the first of those blanks, on the row below the bar.

#include <vector>

#include "tui/views/menu.h"
#include "tui/views/view.h"

namespace tui {

class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, std::vector<MenuItem> menus);
  ~MenuBar() override;
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;

  const std::vector<MenuItem>& menus() const { return menus_; }

  // Opens the bar modally, with menu `index` pulled down when index >= 0 (with the first
  // title highlighted and nothing pulled down otherwise); returns the command chosen (0
  // when the user left the menus). The command is also posted, after the menus closed.
  // Returns 0 at once when the bar is in no application.
  Command execute(int index);

  // The title shown selected while the menus are open, -1 while they are closed.
  int highlighted() const { return highlighted_; }
  // The local columns of title `index` with its blanks (row 0).
  Rect titleRect(int index) const;
  // The title drawn at local column x, or -1.
  int titleAt(int x) const;
  // The title whose hot letter is `letter` (either case), or -1.
  int findTitle(char letter) const;
  // The enabled item (in any menu or submenu) whose shortcut key is `key`, or nullptr.
  const MenuItem* findShortcut(KeyCode key) const;

  void draw(Canvas& c) override;
  // Post-process: F10 and the command cmMenu open the bar, Alt+hot letter of a title pulls
  // that menu down, a shortcut key posts its item's command; a press on a title pulls its
  // menu down and follows the mouse.
  void handleEvent(Event& e) override;
  std::string_view palette() const override;

 private:
  Command run(int index, const Event* press);

  std::vector<MenuItem> menus_;
  int highlighted_ = -1;  // top-level item shown selected while the menus are open
  friend class MenuSession;
};

}  // namespace tui
