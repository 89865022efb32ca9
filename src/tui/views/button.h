#pragma once
// A push button: pressed with the mouse, with Space or Enter while focused, with its hot
// letter (Alt+letter from anywhere in its dialog, the plain letter when the focused control
// does not use it), and with Enter anywhere when it is the default button.

#include <string>

#include "tui/views/view.h"

namespace tui {

enum ButtonFlag : std::uint8_t { bfNormal = 0, bfDefault = 1 };

class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, Command command, std::uint8_t flags);

  const std::string& title() const { return title_; }
  Command command() const { return command_; }
  bool isDefault() const { return (flags_ & bfDefault) != 0; }

  // Gives the button's command.
  void press();

  void draw(Canvas& c) override;
  void handleEvent(Event& e) override;
  std::string_view palette() const override;

 private:
  std::string title_;
  Command command_;
  std::uint8_t flags_;
  bool down_ = false;
};

}  // namespace tui
