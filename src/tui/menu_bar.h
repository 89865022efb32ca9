#pragma once
// The menu bar on the top row: its menus open with F10, Alt+hot letter or a click, and
// its items' shortcut keys give their commands from anywhere.

#include <vector>

#include "tui/menu.h"
#include "tui/view.h"

namespace tui {

class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, std::vector<MenuItem> menus);
  ~MenuBar() override;

  const std::vector<MenuItem>& menus() const { return menus_; }

  // Opens the bar modally, with menu `index` pulled down when index >= 0; returns the
  // command chosen (0 when the user left the menus). The command is also posted.
  Command execute(int index);

  void draw(Canvas& c) override;
  void handleEvent(Event& e) override;
  std::string_view palette() const override;

 private:
  std::vector<MenuItem> menus_;
  int highlighted_ = -1;  // top-level item shown selected while the menus are open
  friend class MenuSession;
};

}  // namespace tui
