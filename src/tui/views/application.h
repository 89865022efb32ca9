#pragma once
// The application: the screen, the desktop between the menu bar and the status line, the
// event loop and the modal loops nested in it.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tui/input/driver.h"
#include "tui/screen/cell_buffer.h"
#include "tui/views/group.h"
#include "tui/views/history.h"

namespace tui {

class Desktop;
class MenuBar;
class SizeNotice;
class StatusLine;

// The info of the idle broadcast: views that have background work, or that look at something
// from time to time, say how soon they want the next one.
struct IdleRequest {
  int waitMs = -1;  // the shortest wait asked for; -1: no view asked
  Application* app = nullptr;

  // Asks for the next idle broadcast within `ms` milliseconds (0: as soon as no event waits).
  void within(int ms) { waitMs = waitMs < 0 ? ms : std::min(waitMs, ms); }
  // True once an event waits (or the program must end): work done in slices ends its slice
  // early then, so that a key is handled at once.
  bool eventWaiting() const;
};

class Application : public Group {
 public:
  // Builds the screen at the driver's size with an empty desktop; the bars come from
  // setMenuBar / setStatusLine. The standard palette is picked from the driver's colours.
  explicit Application(Driver& driver);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Driver& driver() const { return *driver_; }
  // Rings the bell: a key was refused (an input that is full, say).
  void bell() { driver_->bell(); }
  Desktop* desktop() const { return desktop_; }
  MenuBar* menuBar() const { return menuBar_; }
  StatusLine* statusLine() const { return statusLine_; }
  // Installs the bars; each takes the row it was built for and follows resizes.
  void setStatusLine(std::unique_ptr<StatusLine> s);
  void setMenuBar(std::unique_ptr<MenuBar> m);

  // Destroys the size notice and the desktop with its windows, then the menu bar, then the
  // status line.
  void closeViews();

  // Runs the main loop until the quit command has been given and every view agreed, or
  // until the driver asks the program to end. A failed allocation (std::bad_alloc) while an
  // event is handled abandons what handled it, calls outOfMemory() and goes on.
  void run();

  // --- events -------------------------------------------------------------------------
  // Queues an event; queued events come before the driver's. Takes no memory while fewer
  // than kQueueRoom events wait, so that a key's command (Alt+F3, Alt+X) is posted however
  // short memory runs.
  void putEvent(const Event& e);
  static constexpr std::size_t kQueueRoom = 32;
  // The next event. Returns false (and an event of type Nothing) once the program must
  // end. Follows screen resizes on the way.
  bool getEvent(Event& e);
  // An event from the driver if one is waiting, without waiting and without drawing, for long
  // work that looks for the user's keys between its steps: false when none is there, or when
  // the program must end (terminating() then tells). Queued events stay queued; screen resizes
  // are followed on the way.
  bool pollEvent(Event& e);
  // Whether an event waits, without taking it: one that came from the driver is queued for
  // getEvent. True as well once the program must end.
  bool eventWaiting();
  void handleEvent(Event& e) override;

  // Broadcasts cmIdle through the whole tree (the views under a modal dialog too) and returns
  // the wait the views asked for (-1: none). getEvent calls it whenever no event came in
  // time, and then waits for the next event at most that long, so background work runs in
  // slices between events and nothing wakes the program while no view asks for it. A view
  // whose idle work finds no memory ends that work (std::bad_alloc does not leave idle());
  // the shortage is noted (noteOutOfMemory) and the next idle time comes after a pause.
  int idle();

  // Runs `v`, a view inserted somewhere in the tree (usually the desktop), as a modal
  // view: it gets every event until endModal. Returns the command it ended with; Cancel
  // when the program must end meanwhile.
  Command execView(View* v);
  // Inserts `v` into the desktop, runs it modally, destroys it and returns its command.
  Command executeDialog(std::unique_ptr<View> v);
  // The same for a dialog whose fields are read back: `readBack(dialog, command)` runs while
  // the dialog is still on the desktop (what it reports shows over the dialog) and gives the
  // command to return. Without a desktop nothing runs, nothing is read, and it gives Cancel.
  template <class D, class ReadBack>
  Command executeDialog(std::unique_ptr<D> dialog, ReadBack&& readBack) {
    D* d = dialog.get();
    return runOnDesktop(std::unique_ptr<View>(std::move(dialog)),
                        [&](Command c) { return readBack(*d, c); });
  }
  // The same inside `owner`, a group of the tree (the application itself for a layer over the
  // whole screen), in place of the desktop.
  template <class V, class ReadBack>
  Command executeIn(Group& owner, std::unique_ptr<V> view, ReadBack&& readBack) {
    V* v = view.get();
    return runInside(&owner, std::unique_ptr<View>(std::move(view)),
                     [&](Command c) { return readBack(*v, c); });
  }
  // Ends the innermost modal loop (the main loop when none is running).
  void endModal(Command c);
  // The innermost modal view (the application itself when no dialog runs).
  View* topModal() const;
  bool terminating() const { return terminating_; }
  // Keeps a view that was taken out of the tree while one of its own handlers runs, and
  // destroys it before the next event is read.
  void deleteLater(std::unique_ptr<View> v) { graveyard_.push_back(std::move(v)); }

  // --- memory ---------------------------------------------------------------------------
  // Whether memory runs low (a failed allocation was seen, or a test said so).
  virtual bool lowMemory() const { return lowMemory_; }
  void setLowMemory(bool low) { lowMemory_ = low; }
  // Called when a view cannot be made for lack of memory.
  virtual void outOfMemory() {}
  // outOfMemory(), for a failed allocation: one that fails in turn is given up in silence.
  void reportOutOfMemory();
  // For work outside a command that found no memory (a view's idle work, drawing): what
  // could be done was done, and the user is told once, by outOfMemory() from the main loop
  // before it reads the next event. Failures after that stay silent until memory was there again
  // (an idle time and a redraw without a failure) and the user has given an event since the
  // message: a shortage that lasts gives one message, not one at every idle time or redraw.
  void noteOutOfMemory();
  // Returns `v` when memory allows, otherwise calls outOfMemory() and drops it.
  std::unique_ptr<View> validView(std::unique_ptr<View> v);

  // --- palette and screen -----------------------------------------------------------------
  // The application palette in use: up to 127 attribute bytes; its length is its own.
  std::string_view appPalette() const { return palette_; }
  void setAppPalette(std::string_view bytes);
  void invalidate() { dirty_ = true; }
  // Paints the whole tree into the screen buffer and hands it to the driver. A view that
  // cannot draw for lack of memory is left blank in its colour (a group goes on with the
  // views after it), the shortage is noted (noteOutOfMemory), and the screen is shown.
  void drawScreen();
  const CellBuffer& screen() const { return screen_; }

  // The input histories of the application's dialogs (file names and the like).
  History& history() { return history_; }

  void draw(Canvas& c) override;

  // The screen size the program's layouts need; below it a line on the screen says so.
  static constexpr Point neededSize{80, 25};

 protected:
  // Follows the driver's screen size.
  void followScreenSize();
  // Shows the size notice on the row above the status line while the screen is smaller
  // than neededSize (the desktop a row shorter), and takes it away again.
  void placeSizeNotice();

 private:
  // True once the driver has asked the program to end (terminating() then tells it too).
  bool ending();
  // The driver's next event within `timeoutMs`, the screen size followed; false, and an event
  // of type Nothing, once the program must end.
  bool readDriver(Event& e, int timeoutMs);

  // Inserts `v` into `owner`, runs it modally, gives its command to `readBack` and destroys it,
  // also when an exception leaves the run; returns what `readBack` gave (Cancel without a view
  // or an owner). runOnDesktop does so on the desktop.
  Command runInside(Group* owner, std::unique_ptr<View> v,
                    const std::function<Command(Command)>& readBack);
  Command runOnDesktop(std::unique_ptr<View> v, const std::function<Command(Command)>& readBack);

  struct ModalFrame {
    View* view = nullptr;
    bool ended = false;
    Command result = 0;
  };

  Driver* driver_;
  CellBuffer screen_;
  std::string palette_;
  History history_;
  Desktop* desktop_ = nullptr;
  MenuBar* menuBar_ = nullptr;
  StatusLine* statusLine_ = nullptr;
  SizeNotice* sizeNotice_ = nullptr;
  // The queued events: pending_[pendingHead_] on; its room is made at construction.
  std::vector<Event> pending_;
  std::size_t pendingHead_ = 0;
  bool pendingEmpty() const { return pendingHead_ == pending_.size(); }
  std::vector<std::unique_ptr<View>> graveyard_;
  std::vector<ModalFrame> modal_;
  int idleWaitMs_ = 0;  // how long getEvent waits for the next event (-1: as long as it takes)
  bool dirty_ = true;
  bool terminating_ = false;
  bool lowMemory_ = false;
  // The shortages outside commands (noteOutOfMemory): one noted and not yet told; one told,
  // and whether the user gave an event and memory was there again since.
  bool shortageNoted_ = false;
  bool shortageTold_ = false;
  bool eventSinceTold_ = false;
  unsigned shortages_ = 0;  // shortages noted so far
  // Runs the message of a noted shortage, once.
  void tellNotedShortage();
};

}  // namespace tui
