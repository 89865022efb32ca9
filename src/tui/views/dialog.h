#pragma once
// A dialog: a gray window that is run modally. Esc ends it with Cancel, Enter presses the
// default button, and the commands OK, Cancel, Yes and No end it.

#include "tui/views/window.h"

namespace tui {

enum class DialogColors { Gray, Blue, Cyan };

class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string_view title);

  DialogColors dialogColors = DialogColors::Gray;

  std::string_view palette() const override;
  void handleEvent(Event& e) override;
  bool valid(Command c) override;
  // A dialog never changes its size: on a screen too small for it, it is moved so that as
  // much of it as fits stays on screen (its top left corner first); once the screen is
  // large enough again it is back whole and centred. A centred dialog stays centred; one
  // the user moved stays where it is while it is whole.
  void ownerResized(Point oldSize) override;

 private:
  bool displaced_ = false;  // moved by a screen too small for it
};

}  // namespace tui
