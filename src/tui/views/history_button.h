#pragma once
// The history button: three cells right after an input line. A click on it, or Down while
// its input line has the focus, drops down a list of the texts entered before on that line
// (the application's history list of the button's id), the most recent first; choosing one
// puts it in the line.

#include <string_view>

#include "tui/views/view.h"

namespace tui {

class InputLine;

class HistoryButton : public View {
 public:
  // A button for `link`, an input line in the same group, showing history list `historyId`.
  // Its bounds are normally the 3 x 1 cells right after the line. It is never selectable.
  HistoryButton(const Rect& bounds, InputLine* link, int historyId);

  InputLine* link() const { return link_; }
  int historyId() const { return historyId_; }

  // Focuses the linked line, keeps its text (when not empty) in the history, and runs the
  // list of entries modally: below the line, as wide as the line and the button, up to 7
  // entries high, moved up or left to stay on the desktop. Enter or a double click puts the
  // focused entry in the line, wholly selected; Esc or a click outside the list leaves the
  // line as it was. Returns whether an entry was chosen; with no entries nothing opens.
  bool open();

  // The sides in colour 2, the arrow in colour 1.
  void draw(Canvas& c) override;
  // A left click opens the list; so does Down while the linked line is focused (the button
  // sees keys after the focused view). Other events are left alone.
  void handleEvent(Event& e) override;
  // 1 arrow, 2 sides.
  std::string_view palette() const override;

 private:
  InputLine* link_;
  int historyId_;
};

}  // namespace tui
