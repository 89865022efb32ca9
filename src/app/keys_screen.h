#pragma once
// The keys screen: every key of the program with what it does, by where it works. The keys of
// the commands come from the command table, so a new command shows there by itself; the keys of
// the menus, lists, entry dialogs and log windows are the framework's and the dialogs' own.

#include <span>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "tui/views/scroller.h"
#include "tui/views/window.h"

namespace tui {
class Application;
}

namespace qb {

// The screen's lines: a heading for each place where keys work, then one line a key, the key
// text in the first KeyColumn columns and what it does after it. The desktop's part holds every
// row of `rows` with a key (table order) and the Alt key of each of `titles`.
inline constexpr std::size_t KeyColumn = 24;
std::vector<std::string> KeysScreenLines(std::span<const MenuTitle> titles,
                                         std::span<const CommandRow> rows);

// Lines of text in a scroller, from `delta` on, in the normal colour.
class TextLines : public tui::Scroller {
 public:
  TextLines(const tui::Rect& bounds, tui::ScrollBar* hbar, tui::ScrollBar* vbar,
            std::vector<std::string> lines);
  void draw(tui::Canvas& c) override;

 private:
  std::vector<std::string> lines_;
};

// A gray window titled "Keys" holding the lines with both standard scroll bars (which take the
// keys); it stays open beside the other windows until closed, and Esc closes it.
class KeysWindow : public tui::Window {
 public:
  KeysWindow(const tui::Rect& bounds, std::vector<std::string> lines);
  void handleEvent(tui::Event& e) override;
};

// Opens the keys window centred on the desktop built from the program's command table, or
// brings the one already open to the front.
void KeysCommand(tui::Application& app);

}  // namespace qb
