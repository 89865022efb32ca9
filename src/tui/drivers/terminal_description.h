#pragma once
// What the terminal's description (terminfo, for $TERM) says about it: the strings the
// driver sends for modes, the cursor and the bell, and what colours it takes.

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

struct TerminalDescription {
  std::string name;
  int colors = 0;          // 0 when it has none
  bool rgb = false;        // takes direct colour (the RGB capability)
  bool canChange = false;  // can set its palette entries (ccc with initc)
  bool autoMargins = true;
  bool eatNewline = true;
  int columns = 0, lines = 0;  // the description's own size, 0 when it has none
  // Plain strings, padding removed; empty where the terminal has none.
  std::string enterAltScreen, exitAltScreen;  // smcup, rmcup
  std::string clear;
  std::string hideCursor, normalCursor, blockCursor;  // civis, cnorm, cvvis
  std::string bell, flash;
  std::string enableLineDrawing, enterLineDrawing, exitLineDrawing;  // enacs, smacs, rmacs
  std::string lineDrawingPairs;                                      // acsc
  std::string resetColors;                                           // oc
  std::string setPalette;  // initc: a template with parameters, see setPaletteEntry
};

// The description read for the terminal type `term`: `term` itself, except for a real xterm
// (`xtermVersion`, its XTERM_VERSION, set) that runs as plain "xterm", which takes what
// xterm-256color describes (256 colours, a palette it can set).
std::string descriptionToLoad(std::string_view term, const char* xtermVersion);

// Loads the description of $TERM (descriptionToLoad; the type itself where that one is not
// installed). Throws std::runtime_error with a message for the user when the type is unset or
// unknown, or when it cannot place the cursor (TERM=dumb and other hard-copy or generic types).
TerminalDescription loadTerminalDescription();

// Forgets the loaded description.
void unloadTerminalDescription();

// The sequence that sets palette entry `index` to the colour 0xRRGGBB (the description's
// initc, expanded); empty when the terminal cannot. Needs the description loaded.
std::string setPaletteEntry(const TerminalDescription& d, int index, std::uint32_t rgb);

// `s` without its "$<...>" padding marks.
std::string withoutPadding(const std::string& s);

}  // namespace tui
