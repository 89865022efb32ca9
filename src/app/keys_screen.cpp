/*
 * Builds the help text on the keys and shows it in a scrolling window. Keys of commands, menus and
 * the stationery list are read from their tables, while the rest are written out here by hand.
 * KeysCommand first looks for a window already open; failing that, it has the lines made and moves
 * them through KeysWindow into TextLines, which keeps them and draws the part scrolled to.
 */
#include "app/keys_screen.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "app/list_actions.h"
#include "tui/views/application.h"
#include "tui/views/canvas.h"
#include "tui/views/desktop.h"

namespace qb {

namespace {

// Plain text, tied to no handler: a key changed in a dialog must be changed in these tables too.
struct FixedKey {
  std::string_view key;
  std::string_view purpose;
};

// The keys of the framework and the dialogs, where they work.
constexpr FixedKey MenuKeys[] = {
    {"Left, Right", "Go to the menu beside"},
    {"Up, Down, Home, End", "Go to another item"},
    {"Letter", "Choose the item with that hot letter"},
    {"Enter", "Choose the highlighted item"},
    {"Esc", "Close the menu"},
};

// A row with an empty key carries on the purpose of the row above; KeyLine pads it with blanks to
// the purpose column.
constexpr FixedKey ListKeys[] = {
    {"Up, Down", "Go to the line above or below"},
    {"PgUp, PgDn", "Go a page up or down"},
    {"Home, Ctrl+PgUp", "Go to the first line"},
    {"End, Ctrl+PgDn", "Go to the last line"},
    {"Characters", "Find: go to the first description not"},
    {"", "less than the find line (case-sensitive)"},
    {"Backspace, Del", "Take the find line's last character off"},
    {"Alt+F", "Go to the find line"},
    {"Alt+L", "Filter: only items with every word"},
    {"O, C", "Press OK or Cancel (from the list)"},
    {"Tab, Shift+Tab", "Go to the next or previous control"},
    {"Enter", "Choose the highlighted item"},
    {"Esc", "Cancel"},
};

constexpr FixedKey EntryKeys[] = {
    {"Tab, Shift+Tab", "Go to the next or previous field"},
    {"Alt+letter", "Go to the field or button of that letter"},
    {"Left, Right", "Move the cursor in the field"},
    {"Home, End", "Go to the field's start or end"},
    {"Backspace, Del", "Delete before or at the cursor"},
    {"Ins", "Insert or type over"},
    {"Enter", "OK"},
    {"Esc", "Cancel"},
};

constexpr FixedKey StocktakeKeys[] = {
    {"Enter", "Book the count and show the next item"},
    {"Alt+S", "Skip the item, leaving it to count"},
    {"Tab, Shift+Tab", "Go to the next or previous field"},
    {"Esc, Alt+T", "Stop: what was booked stays"},
};

// Home and End move sideways here, but to the first and last line in a list.
constexpr FixedKey LogKeys[] = {
    {"Up, Down", "Scroll a line up or down"},
    {"PgUp, PgDn", "Scroll a page up or down"},
    {"Ctrl+PgUp, Ctrl+PgDn", "Go to the first or last line"},
    {"Left, Right", "Scroll a column sideways"},
    {"Ctrl+Left, Ctrl+Right", "Scroll a page sideways"},
    {"Home, End", "Go to the first or last column"},
};

constexpr FixedKey KeysWindowKeys[] = {
    {"Esc", "Close this window"},
};

std::string KeyLine(std::string_view key, std::string_view purpose) {
  std::string line = "  ";
  line += key;
  // At least one blank always follows the key: "Ctrl+Left, Ctrl+Right" makes 2 + 21 = 23
  // characters and is padded to 24, while a longer key pushes its purpose to the right instead of
  // being cut.
  line.resize(std::max(line.size() + 1, KeyColumn), ' ');
  line += purpose;
  return line;
}

void AddPart(std::vector<std::string>& lines, std::string_view heading,
             std::span<const FixedKey> keys) {
  lines.emplace_back();
  lines.emplace_back(heading);
  for (const FixedKey& k : keys) lines.push_back(KeyLine(k.key, k.purpose));
}

}  // namespace

std::vector<std::string> KeysScreenLines(std::span<const MenuTitle> titles,
                                         std::span<const CommandRow> rows) {
  std::vector<std::string> lines = {"Anywhere: the desktop and the windows on it"};
  for (const CommandRow& row : rows)
    if (row.key != tui::kbNoKey) lines.push_back(KeyLine(row.keyText, row.purpose));
  for (const MenuTitle& title : titles) {
    const std::string name = tui::stripTildes(title.text);
    lines.push_back(
        KeyLine("Alt+" + std::string(1, tui::hotLetter(title.text)), "Open the " + name + " menu"));
  }
  AddPart(lines, "In a menu", MenuKeys);
  AddPart(lines, "Lists and the item picker", ListKeys);
  lines.emplace_back();
  lines.emplace_back("The stationery list (F9): on the highlighted item");
  // The picker's keys are made from the same rows, so the two stay in step.
  for (const ListAction& a : ListActions()) lines.push_back(KeyLine(a.keyText, a.purpose));
  AddPart(lines, "Entry dialogs", EntryKeys);
  AddPart(lines, "The stocktake", StocktakeKeys);
  AddPart(lines, "Log windows", LogKeys);
  AddPart(lines, "This window", KeysWindowKeys);
  return lines;
}

TextLines::TextLines(const tui::Rect& bounds, tui::ScrollBar* hbar, tui::ScrollBar* vbar,
                     std::vector<std::string> lines)
    : Scroller(bounds, hbar, vbar), lines_(std::move(lines)) {
  growMode = tui::gfGrowHiX | tui::gfGrowHiY;
  std::size_t widest = 0;
  // Measures the member, since the parameter has been moved from by now.
  for (const std::string& line : lines_) widest = std::max(widest, line.size());
  setLimit(static_cast<int>(widest), static_cast<int>(lines_.size()));
}

void TextLines::draw(tui::Canvas& c) {
  const tui::Attr normal = color(1);
  const auto column = static_cast<std::size_t>(std::max(0, delta.x));
  for (int r = 0; r < height(); ++r) {
    // The whole row is blanked first, so short lines and rows below the text keep nothing from the
    // last drawing.
    c.fill({0, r, width(), r + 1}, ' ', normal);
    const auto i = static_cast<std::size_t>(std::max(0, delta.y + r));
    if (i >= lines_.size()) continue;
    const std::string& line = lines_[i];
    // Lines that end left of the scrolled column are skipped; substr would throw for a start past
    // the end.
    if (column < line.size())
      c.text(0, r, std::string_view(line).substr(column, static_cast<std::size_t>(width())),
             normal);
  }
}

KeysWindow::KeysWindow(const tui::Rect& bounds, std::vector<std::string> lines)
    : Window(bounds, "Keys", 0) {
  colors = tui::WindowColors::Gray;
  // The bars come first because TextLines takes pointers to both.
  tui::ScrollBar* hbar = standardScrollBar(false, true);
  tui::ScrollBar* vbar = standardScrollBar(true, true);
  insert(std::make_unique<TextLines>(extent().grown(-1, -1), hbar, vbar, std::move(lines)));
}

void KeysWindow::handleEvent(tui::Event& e) {
  if (e.type == tui::EventType::KeyDown && e.key == tui::kbEsc) {
    // Cleared and returned from at once, so the base handler does not run after the close.
    e.clear();
    close();
    return;
  }
  Window::handleEvent(e);
}

void KeysCommand(tui::Application& app) {
  tui::Desktop* desktop = app.desktop();
  for (const auto& child : desktop->children())
    if (auto* open = dynamic_cast<KeysWindow*>(child.get())) {
      open->select();
      return;
    }
  // Inside the frame 64 columns remain, 24 for the key and 40 for the purpose; a longer purpose
  // has to be scrolled to.
  auto window = std::make_unique<KeysWindow>(tui::Rect{0, 0, 66, 20},
                                             KeysScreenLines(MenuTitles(), CommandTable()));
  window->options |= tui::ofCentered;
  desktop->insertWindow(std::move(window));
}

}  // namespace qb
