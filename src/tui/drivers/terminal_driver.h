#pragma once
// The driver of the real program: the terminal on stdin/stdout, described by its terminfo
// entry, drawn by the ScreenWriter and read byte by byte through the KeyDecoder.
//
// Ownership: the owner destroys the application (which closes its files) before the
// driver, so that a terminating signal ends the program in this order: the main loop sees
// terminateRequested(), the application is destroyed and closes its files, then the
// driver's destructor restores the terminal.

#include <deque>

#include "tui/drivers/key_decoder.h"
#include "tui/drivers/screen_writer.h"
#include "tui/drivers/terminal_description.h"
#include "tui/drivers/terminal_modes.h"
#include "tui/input/driver.h"

namespace tui {

class TerminalDriver : public Driver {
 public:
  // True when stdin and stdout are both terminals, so that a driver can be made.
  static bool available();

  // Sets the terminal up: raw input (Ctrl+C, Ctrl+Z, Ctrl+S, Ctrl+Q arrive as keys), no
  // echo, then the modes of terminalModes() (mouse reporting, bracketed paste,
  // meta-sends-escape, the alternate screen, and on terminals that can set their palette
  // the sixteen PC colours), and the signal handling described below. The colours follow
  // chooseColorMode() (COLORTERM, NO_COLOR, the description). Throws std::runtime_error with
  // a message for the user when stdin or stdout is not a terminal, when the terminal type is
  // unknown or cannot place the cursor, or when another TerminalDriver is alive; the
  // terminal is then left as it was.
  //
  // Signals: SIGTERM, SIGHUP and SIGINT set terminateRequested(), and so does the end of the
  // input (end of file, a read error, a closed descriptor: the terminal has gone away); if the
  // program has not shut the driver down 0.7 s later (work that does not look, a call that does
  // not return), the terminal is restored and the process ends with exitStatusOf(
  // terminateSignal()), as the program's own end after the signal should. SIGTSTP restores
  // the terminal and stops the process, and once it continues the terminal is set up again and
  // repainted; SIGWINCH makes nextEvent() return Nothing with size() updated; SIGSEGV,
  // SIGBUS, SIGFPE and SIGABRT restore the terminal as well as they can, then take their
  // usual course.
  TerminalDriver();
  // Switches every mode off in the reverse order and leaves the terminal as it found it.
  ~TerminalDriver() override;

  TerminalDriver(const TerminalDriver&) = delete;
  TerminalDriver& operator=(const TerminalDriver&) = delete;

  Point size() const override { return size_; }
  // One event at a time (the rest of a read stays queued). Nothing at once when termination
  // was requested, after a resize and after the process was stopped and continued.
  Event nextEvent(int timeoutMs) override;
  // Sends the differences from the screen last shown; every byte as its code page 437 glyph.
  void present(const CellBuffer& screen, Point cursor, bool cursorVisible,
               bool blockCursor) override;
  bool terminateRequested() const override;
  // The signal that asked the program to end: SIGTERM, SIGHUP or SIGINT, SIGHUP also when the
  // terminal went away (its input ended); 0 when nothing asked. Kept after the driver is gone.
  static int terminateSignal();
  // The exit status of a program ended by `sig`: 128 + sig, as the shell reports a process
  // killed by a signal, so a script tells a kill from an Exit; 0 for 0.
  static int exitStatusOf(int sig);
  // Gives the terminal back as it was found; the destructor does the same if not done yet.
  void shutdown() override;
  int colors() const override { return depthOf(writer_.profile().colors); }
  void bell() override;

  // True when the locale is UTF-8 and glyphs go out as Unicode; otherwise line drawing and
  // ASCII stand in for them.
  bool unicodeGlyphs() const { return writer_.profile().utf8; }

  // Writes the mode-off sequences straight to the terminal and puts back its saved
  // settings, using only async-signal-safe calls. Does nothing when no driver has the
  // terminal set up, so it is safe to call twice, from a signal handler or at exit.
  static void restoreTerminal();

 private:
  void handleResize();
  void suspend();
  void setModes(bool on);
  static void setRawInput();

  TerminalDescription description_;
  TerminalModes modes_;
  ScreenWriter writer_{ScreenProfile{}};
  KeyDecoder decoder_;
  std::deque<Event> queue_;
  Point size_;
  int cursorShape_ = -1;  // 0 hidden, 1 normal, 2 block; -1 not sent yet
  bool shutDown_ = false;
};

}  // namespace tui
