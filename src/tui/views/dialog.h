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
};

}  // namespace tui
