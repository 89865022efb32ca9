#pragma once
// An input line: one row of editable text of at most maxLen code page 437 bytes. A value
// put in, and the focus coming in, select the whole text, so the first character typed
// replaces it; the selection is shown only while the line has the focus. Text wider than the view
// scrolls sideways; arrows at the edges show that text is hidden on that side.

#include <algorithm>
#include <string>
#include <string_view>

#include "tui/views/view.h"

namespace tui {

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int maxLen);

  const std::string& data() const { return data_; }
  // Puts in `text`, cut to maxLen bytes, wholly selected with the cursor at its end.
  void setData(std::string text);
  int maxLen() const { return maxLen_; }

  int cursorPos() const { return curPos_; }   // 0 .. data().size()
  int firstPos() const { return firstPos_; }  // the first byte shown
  int selStart() const { return selStart_; }
  int selEnd() const { return selEnd_; }  // selStart() == selEnd() when nothing is selected
  void selectAll(bool enable);
  bool overwrite() const { return overwrite_; }

  void draw(Canvas& c) override;
  // Takes printable characters (32..255; even those beyond the maximum length, which are
  // refused with the bell), Left, Right, Home, End (Shift extends the selection),
  // Backspace, Delete and Insert (overwrite mode), pasted text (typed as its characters,
  // each line end or tab as a blank, line ends at its end left out; what does not fit is
  // cut, with one bell), and the mouse. Everything else is left for others.
  void handleEvent(Event& e) override;
  // Receiving the focus selects the whole text; losing it drops the selection.
  void setState(std::uint16_t flags, bool enable) override;
  // 1 passive, 2 active, 3 selected text, 4 arrows.
  std::string_view palette() const override;

 private:
  int textCells() const { return std::max(0, width() - 2); }
  bool hasSelection() const { return selStart_ < selEnd_; }
  void deleteSelection();
  // Types `ch` as a key would; false when the line is full and refuses it.
  bool typeChar(std::uint8_t ch);
  void typePaste(std::string_view text);
  void refuse() const;
  // Moves the cursor to `pos`; with `extend` the selection runs from the anchor to it,
  // otherwise the selection is dropped.
  void moveTo(int pos, bool extend);
  // Scrolls so the cursor cell is inside the view and places the view's cursor there.
  void adjust();
  int posAt(const Event& e) const;
  // A left-button press: a double click selects all; otherwise the cursor goes to the press
  // and, while the button is held, the selection runs from there to the mouse.
  void pressMouse(const Event& press);
  // One step of a drag: the cursor to the mouse (scrolling when it stands on or beyond an
  // edge), the selection from the press to the cursor, and the line shown anew.
  void dragTo(const Event& m);

  std::string data_;
  int maxLen_;
  int curPos_ = 0;
  int firstPos_ = 0;
  int selStart_ = 0;
  int selEnd_ = 0;
  int anchor_ = 0;
  bool overwrite_ = false;
};

}  // namespace tui
