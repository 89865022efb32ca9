#pragma once
// A label: a text naming another control, its link. The hot letter between tildes (if any)
// is highlighted; a click on the label or its hot letter moves the focus to the link.

#include <string>
#include <string_view>

#include "tui/views/view.h"

namespace tui {

class Label : public View {
 public:
  // `link` may be null (the label then only shows its text); the label does not own it.
  Label(const Rect& bounds, std::string text, View* link);

  const std::string& text() const { return text_; }
  View* link() const { return link_; }

  // The text from column 1 on, lighter while the link has the focus.
  void draw(Canvas& c) override;
  // Mouse press: focuses the link. Alt+hot letter in any phase, the plain hot letter (either
  // case) only once the focused control has left it (post-process phase).
  void handleEvent(Event& e) override;
  // 1 normal, 2 selected (link focused), 3 shortcut, 4 shortcut selected.
  std::string_view palette() const override;

 private:
  void focusLink();

  std::string text_;
  View* link_;
};

}  // namespace tui
