#pragma once
// The desktop: the area between the menu bar and the status line, with its background
// and the windows on it.

#include "tui/views/group.h"

namespace tui {

class Window;

class Background : public View {
 public:
  Background(const Rect& bounds, std::uint8_t pattern) : View(bounds), pattern_(pattern) {
    growMode = gfGrowHiX | gfGrowHiY;
  }
  void draw(Canvas& c) override;

 private:
  std::uint8_t pattern_;
};

class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);

  // Inserts a window and makes it the active one.
  Window* insertWindow(std::unique_ptr<Window> w);
  // The active window, or nullptr.
  Window* activeWindow() const;
  // Makes the window lowest in the stack the active one (next window).
  void nextWindow();

  void handleEvent(Event& e) override;
  void changeBounds(const Rect& r) override;

 protected:
  void insertView(std::unique_ptr<View> v) override;
};

}  // namespace tui
