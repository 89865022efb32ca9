#pragma once
// The view: a rectangle of the screen that draws itself and handles events. Views live in
// groups, which own them; a view's colours map through its own colour table and those of
// its owners up to the application palette.

#include <cstdint>
#include <string_view>

#include "tui/input/event.h"
#include "tui/views/canvas.h"

namespace tui {

class Group;
class Application;

enum StateFlag : std::uint16_t {
  sfVisible = 0x0001,
  sfCursorVis = 0x0002,
  sfBlockCursor = 0x0004,  // the cursor shows as a block (an input line in overwrite mode)
  sfShadow = 0x0008,
  sfActive = 0x0010,
  sfSelected = 0x0020,
  sfFocused = 0x0040,
  sfDragging = 0x0080,
  sfDisabled = 0x0100,
  sfModal = 0x0200,
  sfExposed = 0x0800,
};

enum OptionFlag : std::uint16_t {
  ofSelectable = 0x0001,
  ofTopSelect = 0x0002,   // selecting it brings it to the front (windows)
  ofFirstClick = 0x0004,  // the click that selects it is also handled by it
  ofPreProcess = 0x0010,
  ofPostProcess = 0x0020,
  ofCenterX = 0x0100,
  ofCenterY = 0x0200,
  ofCentered = 0x0300,
};

enum GrowFlag : std::uint8_t {
  gfGrowLoX = 0x01,
  gfGrowLoY = 0x02,
  gfGrowHiX = 0x04,
  gfGrowHiY = 0x08,
  gfGrowAll = 0x0F,
};

// The attribute drawn for a colour index that no palette can map.
inline constexpr Attr kErrorAttr = 0xCF;

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // --- place -------------------------------------------------------------------------
  Group* owner() const { return owner_; }
  // The application at the root of the view tree, or nullptr while not inserted in one.
  Application* app() const;
  Point origin() const { return origin_; }
  Point size() const { return size_; }
  int width() const { return size_.x; }
  int height() const { return size_.y; }
  Rect bounds() const { return {origin_, origin_ + size_}; }  // in the owner's coordinates
  Rect extent() const { return {0, 0, size_.x, size_.y}; }
  // Moves and sizes the view (no limits applied).
  virtual void changeBounds(const Rect& r);
  // Moves and sizes within the size limits.
  void locate(Rect r);
  virtual void sizeLimits(Point& min, Point& max) const;
  // The new bounds when the owner's size changes by `delta`, following the grow mode.
  Rect grownBounds(Point delta) const;

  Point makeGlobal(Point local) const;
  Point makeLocal(Point global) const;
  bool containsMouse(const Event& e) const;

  // --- state and options --------------------------------------------------------------
  std::uint16_t state() const { return state_; }
  bool getState(std::uint16_t flags) const { return (state_ & flags) == flags; }
  virtual void setState(std::uint16_t flags, bool enable);
  std::uint16_t options = 0;
  std::uint8_t growMode = 0;
  bool selectable() const { return (options & ofSelectable) != 0 && (state_ & sfDisabled) == 0; }
  bool visible() const { return (state_ & sfVisible) != 0; }
  void show() { setState(sfVisible, true); }
  void hide() { setState(sfVisible, false); }
  // Makes this the focused view of its owner.
  void select();
  bool focused() const { return (state_ & sfFocused) != 0; }

  // --- cursor -------------------------------------------------------------------------
  Point cursor() const { return cursor_; }
  void setCursor(int x, int y) { cursor_ = {x, y}; }
  void showCursor() { setState(sfCursorVis, true); }
  void hideCursor() { setState(sfCursorVis, false); }

  // --- colours ------------------------------------------------------------------------
  // The view's own colour table: entry i maps colour index i+1 to an index of the owner's
  // table. Empty means indices pass through unchanged.
  virtual std::string_view palette() const { return {}; }
  // The attribute of colour index `index`, mapped up the chain of owners; kErrorAttr for
  // an index beyond a table or an entry of 0.
  Attr color(std::uint8_t index) const;

  // --- drawing and events ---------------------------------------------------------------
  virtual void draw(Canvas& c) = 0;
  // Asks for the screen to be painted again before the next event is read.
  void redraw() const;
  virtual void handleEvent(Event& e);
  // May the view end with command `c` (quit, close, OK, ...)?
  virtual bool valid(Command c);

  // Ends the innermost modal loop with `c`.
  void endModal(Command c) const;
  // Queues a command event for the application.
  void post(Command c, void* info = nullptr) const;

  // The next event from the application's source, for views that run a loop of their own (the
  // open menus; following a held button is trackMouse's). Returns false when the program must
  // end.
  bool nextEvent(Event& e) const;
  // The next mouse move or release while the view follows a held button: sets `e` and returns
  // true. Returns false, which ends the tracking, when the program must end or a key is pressed
  // (a release that never came, say after a click outside the terminal, must not swallow the
  // keys); the key is queued again, so it is handled as if no button had been held. Other events
  // are dropped.
  bool trackMouse(Event& e) const;

 protected:
  friend class Group;

  Group* owner_ = nullptr;
  Point origin_;
  Point size_;
  Point cursor_;
  std::uint16_t state_ = sfVisible;
};

}  // namespace tui
