#pragma once
// The line that says, while the screen is smaller than the program's layouts need, which
// size it has and which it needs: "Screen 60 x 15, needs 80 x 25". The application shows it
// on the row above the status line and takes it away once the screen is large enough.

#include <string>

#include "tui/views/view.h"

namespace tui {

class SizeNotice : public View {
 public:
  SizeNotice(const Rect& bounds, Point needed);

  // The text for a screen of `has` cells where `needs` are needed, in `room` cells: the
  // first of "Screen 60 x 15, needs 80 x 25", "Screen 60x15, needs 80x25",
  // "60x15, needs 80x25" and "60x15 < 80x25" that fits (the last one whatever the room).
  static std::string text(Point has, Point needs, int room);

  // Across the row, in the menus' selected colour.
  void draw(Canvas& c) override;
  std::string_view palette() const override;

 private:
  Point needed_;
};

}  // namespace tui
