#pragma once
// The one interface between the application and the outside world: where events come
// from and where the finished screen goes. The terminal driver serves the program, the
// headless driver the tests.

#include "tui/input/event.h"
#include "tui/screen/cell_buffer.h"

namespace tui {

class Driver {
 public:
  virtual ~Driver() = default;

  // The screen size in cells (columns, rows). The application polls it after every event
  // and follows a change.
  virtual Point size() const = 0;

  // The next event, waiting at most `timeoutMs` milliseconds (negative: wait for ever);
  // an event of type Nothing when none came in time.
  virtual Event nextEvent(int timeoutMs) = 0;

  // Shows `screen`, with the text cursor at `cursor` when `cursorVisible`: a block when
  // `blockCursor` (overwrite mode), else the terminal's normal cursor.
  virtual void present(const CellBuffer& screen, Point cursor, bool cursorVisible,
                       bool blockCursor) = 0;

  // True once the program must end at once: a terminating signal from outside, or, for the
  // headless driver, a script that has run out. Every modal loop then ends with Cancel and
  // the main loop ends without asking the views.
  virtual bool terminateRequested() const = 0;

  // Gives the screen back as it was found (modes off, screen restored). Safe to call more
  // than once; the driver shows nothing afterwards.
  virtual void shutdown() {}

  // How many colours the screen shows: 2 (monochrome), 8, 16 or 256. The application picks
  // its standard palette from it.
  virtual int colors() const { return 16; }

  // Rings the terminal's bell (or flashes the screen where it has no bell): a key was
  // refused, so the user sees that it did nothing.
  virtual void bell() {}
};

}  // namespace tui
