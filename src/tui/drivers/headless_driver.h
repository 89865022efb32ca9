#pragma once
// The driver for tests: a script of events and actions goes in, every presented screen
// can be read back cell by cell. When the script has run out the program is asked to end,
// so a test can never hang in a modal loop.

#include <deque>
#include <functional>
#include <string_view>
#include <variant>

#include "tui/input/driver.h"

namespace tui {

class HeadlessDriver : public Driver {
 public:
  HeadlessDriver(int width = 80, int height = 25, int colors = 16);

  // Script building.
  HeadlessDriver& push(const Event& e);
  HeadlessDriver& push(std::initializer_list<Event> events);
  // Each byte as a typed code page 437 character.
  HeadlessDriver& type(std::string_view text);
  // Runs `f` when the script reaches it (the screen has been presented just before), e.g.
  // to look at a dialog while it is open.
  HeadlessDriver& then(std::function<void()> f);
  // Changes the screen size when the script reaches it.
  HeadlessDriver& resizeTo(int width, int height);
  // Makes terminateRequested() true when reached.
  HeadlessDriver& terminate();
  // No event comes in time when reached, so the application gives its views their idle time.
  HeadlessDriver& idle();

  bool scriptDone() const { return script_.empty(); }

  // What was presented last.
  const CellBuffer& screen() const { return screen_; }
  Point cursor() const { return cursor_; }
  bool cursorVisible() const { return cursorVisible_; }
  int presents() const { return presents_; }
  // How often the bell was rung.
  int bells() const { return bells_; }

  Point size() const override { return size_; }
  Event nextEvent(int timeoutMs) override;
  void present(const CellBuffer& screen, Point cursor, bool cursorVisible,
               bool blockCursor) override;
  bool terminateRequested() const override { return terminated_; }
  int colors() const override { return colors_; }
  void bell() override { ++bells_; }

 private:
  struct Resize {
    Point size;
  };
  struct Terminate {};
  struct Idle {};
  using Step = std::variant<Event, std::function<void()>, Resize, Terminate, Idle>;
  std::deque<Step> script_;
  Point size_;
  int colors_;
  CellBuffer screen_;
  Point cursor_;
  bool cursorVisible_ = false;
  bool terminated_ = false;
  int presents_ = 0;
  int bells_ = 0;
};

}  // namespace tui
