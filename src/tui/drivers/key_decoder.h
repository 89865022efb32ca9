#pragma once
// Turns the bytes a terminal sends into key and mouse events: PC key-code words for keys,
// screen cells (0-based) for the mouse; a bracketed paste becomes one Paste event. A pure object:
// bytes and the time go in, events come out; it never reads a clock or a file itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/drivers/bracketed_paste.h"
#include "tui/input/event.h"

namespace tui {

class KeyDecoder {
 public:
  // How long a lone Esc (or the start of a sequence) waits for the rest of a sequence.
  static constexpr int escDelayMs = 25;
  // A second press of the same button at the same cell within this time is a double click.
  static constexpr int doubleClickMs = 400;
  // A paste whose end never comes is given as it is once no byte came for this long.
  static constexpr int pasteIdleMs = 1000;

  // Decodes `bytes` read at `nowMs` (any monotonic millisecond clock) and returns the events
  // they complete, in order. A sequence cut off at the end of `bytes` is kept for the next
  // call; if it was already waiting for longer than escDelayMs it is resolved first, as
  // flush() would. Unknown sequences and malformed UTF-8 are dropped whole; a character
  // without a code page 437 form is dropped.
  std::vector<Event> feed(std::string_view bytes, std::int64_t nowMs);

  // Once escDelayMs have passed since the last bytes came, resolves what is still waiting:
  // a lone ESC becomes Esc, ESC followed by one byte that could start a sequence ("[", "O")
  // becomes that Alt key, anything longer is dropped. Before the delay it returns nothing.
  // A paste still open after pasteIdleMs without bytes ends here.
  std::vector<Event> flush(std::int64_t nowMs);

  // How many milliseconds the caller may wait before calling flush(); 0 when it is due
  // now, -1 when nothing is waiting.
  int pendingTimeoutMs(std::int64_t nowMs) const;

  bool hasPending() const { return !pending_.empty() || pasting_; }

 private:
  void decode(std::int64_t nowMs, bool timedOut, std::vector<Event>& out);
  // Takes the paste's bytes from the front of `s`; returns how many it used, 0 when it
  // must wait for more.
  std::size_t decodePaste(std::string_view s, bool timedOut, std::vector<Event>& out);
  void endPaste(std::vector<Event>& out);
  // A mouse report: the button code as the terminal sent it, the 0-based cell, whether it
  // came in the SGR form (whose releases name their button) and was a release.
  void emitMouse(int code, Point at, bool sgr, bool release, std::int64_t nowMs,
                 std::vector<Event>& out);

  std::string pending_;
  std::int64_t pendingSince_ = 0;
  std::int64_t lastBytesMs_ = 0;

  bool pasting_ = false;  // between the start and the end of a bracketed paste
  PasteText paste_;

  std::uint8_t held_ = 0;  // mouse buttons down, as the terminal has told them
  bool lastDownValid_ = false;
  Point lastDownAt_;
  std::uint8_t lastDownButton_ = 0;
  std::int64_t lastDownMs_ = 0;
};

}  // namespace tui
