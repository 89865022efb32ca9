#include "tui/drivers/terminal_description.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1  // NOLINT(cppcoreguidelines-macro-usage): read by curses.h
#endif
#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#else
#include <curses.h>
#include <term.h>
#endif

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

// The terminfo headers define these as macros; they would clash with our names.
#undef bell
#undef clear
#undef columns
#undef lines

namespace tui {

namespace {

// terminfo answers nullptr, or (char*)-1 for a name that is no string capability.
std::string stringCap(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || reinterpret_cast<std::intptr_t>(s) == -1) return {};
  return withoutPadding(s);
}

bool flagCap(const char* name) {
  return tigetflag(name) > 0;
}

int numberCap(const char* name) {
  const int n = tigetnum(name);
  return n > 0 ? n : 0;
}

}  // namespace

std::string withoutPadding(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const std::size_t end = s.find('>', i + 2);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string descriptionToLoad(std::string_view term, const char* xtermVersion) {
  // xterm itself sets XTERM_VERSION; where it runs as plain "xterm" (Debian's default, a
  // description of 8 colours), what it really takes is described by xterm-256color.
  if (term == "xterm" && xtermVersion != nullptr && *xtermVersion != '\0') return "xterm-256color";
  return std::string(term);
}

TerminalDescription loadTerminalDescription() {
  const char* term = std::getenv("TERM");
  const std::string name = term ? term : "";
  int err = 0;
  const std::string preferred = descriptionToLoad(name, std::getenv("XTERM_VERSION"));
  bool found = !name.empty() && setupterm(preferred.c_str(), STDOUT_FILENO, &err) == OK;
  if (!found && preferred != name) found = setupterm(name.c_str(), STDOUT_FILENO, &err) == OK;
  if (!found)
    throw std::runtime_error("Unknown terminal type \"" + name +
                             "\": set TERM to the name of your terminal.");
  TerminalDescription d;
  d.name = name;
  if (stringCap("cup").empty() || flagCap("hc") || flagCap("gn")) {
    unloadTerminalDescription();
    throw std::runtime_error("The terminal type \"" + name +
                             "\" cannot place the cursor, which Quelbrix needs: set TERM to "
                             "the name of your terminal.");
  }
  d.colors = numberCap("colors");
  d.rgb = flagCap("RGB") || flagCap("Tc");
  d.setPalette = stringCap("initc");
  d.canChange = flagCap("ccc") && !d.setPalette.empty();
  d.autoMargins = flagCap("am");
  d.eatNewline = flagCap("xenl");
  d.columns = numberCap("cols");
  d.lines = numberCap("lines");
  d.enterAltScreen = stringCap("smcup");
  d.exitAltScreen = stringCap("rmcup");
  d.clear = stringCap("clear");
  d.hideCursor = stringCap("civis");
  d.normalCursor = stringCap("cnorm");
  d.blockCursor = stringCap("cvvis");
  d.bell = stringCap("bel");
  d.flash = stringCap("flash");
  d.enableLineDrawing = stringCap("enacs");
  d.enterLineDrawing = stringCap("smacs");
  d.exitLineDrawing = stringCap("rmacs");
  d.lineDrawingPairs = stringCap("acsc");
  d.resetColors = stringCap("oc");
  return d;
}

void unloadTerminalDescription() {
  if (cur_term != nullptr) del_curterm(cur_term);
  cur_term = nullptr;
}

std::string setPaletteEntry(const TerminalDescription& d, int index, std::uint32_t rgb) {
  if (d.setPalette.empty() || cur_term == nullptr) return {};
  // initc takes each component on a scale of 0 to 1000; the smallest value that comes back
  // as the byte itself (x * 255 / 1000 rounds down in the descriptions).
  auto scale = [](std::uint32_t byte) { return static_cast<int>((byte * 1000 + 254) / 255); };
  const char* s = tiparm(d.setPalette.c_str(), index, scale((rgb >> 16) & 0xFF),
                         scale((rgb >> 8) & 0xFF), scale(rgb & 0xFF));
  return s ? withoutPadding(s) : std::string();
}

}  // namespace tui
