/*
 * Joins the description's strings and fixed xterm sequences into two ready-made strings, so that
 * even a signal handler can switch the modes off.
 */
#include "tui/drivers/terminal_modes.h"

namespace tui {

namespace {
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr char kPasteOn[] = "\x1b[?2004h";
constexpr char kPasteOff[] = "\x1b[?2004l";
constexpr char kMetaOn[] = "\x1b[?1036h";
constexpr char kMetaOff[] = "\x1b[?1036l";
// Homes first, since 2J erases the screen but leaves the cursor where it is.
constexpr char kClear[] = "\x1b[H\x1b[2J";
}  // namespace

TerminalModes terminalModes(const TerminalDescription& d, const std::string& palette) {
  TerminalModes m;
  m.on =
      std::string(kMouseOn) + kPasteOn + kMetaOn + d.enterAltScreen + d.enableLineDrawing + palette;

  m.off = "\x1b[0m" + d.exitLineDrawing + d.normalCursor;
  // With an empty palette no colour was changed, so none is put back.
  if (!palette.empty()) m.off += d.resetColors;
  m.off += d.exitAltScreen;
  m.off += std::string(kMetaOff) + kPasteOff + kMouseOff;
  if (d.exitAltScreen.empty()) m.off += d.clear.empty() ? std::string(kClear) : d.clear;
  return m;
}

}  // namespace tui
