#include "tui/menu_bar.h"

// Placeholder until the menus land: draws the titles only.

namespace tui {

MenuBar::MenuBar(const Rect& bounds, std::vector<MenuItem> menus)
    : View(bounds), menus_(std::move(menus)) {}
MenuBar::~MenuBar() = default;
Command MenuBar::execute(int) { return 0; }
void MenuBar::draw(Canvas& c) {
  c.fill(extent(), ' ', color(1));
  int x = 1;
  for (auto& m : menus_) x += c.hotText(x + 1, 0, m.text, color(1), color(3)) + 2;
}
void MenuBar::handleEvent(Event&) {}
std::string_view MenuBar::palette() const { return "\x02\x03\x04\x05\x06\x07"; }

}  // namespace tui
