/*
 * Edits one row of text, with cursor, selection and scroll position all kept as byte indices into
 * it. Keys, pastes and mouse events enter through handleEvent; moveTo, typeChar and
 * deleteSelection change the state but neither scroll nor redraw, so their callers finish with
 * adjust and redraw. The selection is the half-open range from selStart_ to selEnd_, and anchor_
 * is the end that stays put while it is extended.
 */
#include "tui/views/input_line.h"

#include <algorithm>

#include "tui/views/application.h"

namespace tui {

namespace {
constexpr std::uint8_t kLeftArrow = 0x11, kRightArrow = 0x10;
}

InputLine::InputLine(const Rect& bounds, int maxLen) : View(bounds), maxLen_(std::max(0, maxLen)) {
  options |= ofSelectable | ofFirstClick;
  state_ |= sfCursorVis;
  adjust();
}

std::string_view InputLine::palette() const {
  return "\x13\x13\x14\x15";
}

void InputLine::setData(std::string text) {
  if (static_cast<int>(text.size()) > maxLen_) text.resize(maxLen_);
  data_ = std::move(text);
  firstPos_ = 0;
  selectAll(true);
}

void InputLine::selectAll(bool enable) {
  int n = static_cast<int>(data_.size());
  selStart_ = 0;
  selEnd_ = enable ? n : 0;
  // Without a selection the cursor stays where it was, only pulled back when the text has become
  // shorter.
  curPos_ = enable ? n : std::min(curPos_, n);
  anchor_ = 0;
  adjust();
  redraw();
}

void InputLine::setState(std::uint16_t flags, bool enable) {
  // Read before the base class changes the state, so that setting a focus already held does not
  // select everything again.
  bool wasFocused = focused();
  View::setState(flags, enable);
  if ((flags & sfFocused) && enable != wasFocused) {
    if (enable) {
      selectAll(true);
    } else {
      selStart_ = selEnd_ = 0;
      redraw();
    }
  }
}

void InputLine::adjust() {
  int cells = textCells();
  // The cursor needs a cell of its own, also behind the last character.
  if (curPos_ < firstPos_) firstPos_ = curPos_;
  // With 10 text cells, a cursor at 10 and firstPos_ 0, this scrolls to 1, and the cursor lands in
  // column 10, the last text cell.
  if (cells > 0 && curPos_ - firstPos_ > cells - 1) firstPos_ = curPos_ - (cells - 1);
  firstPos_ = std::max(0, firstPos_);
  // Column 0 is kept for the left arrow, so text starts at column 1.
  setCursor(1 + curPos_ - firstPos_, 0);
}

void InputLine::draw(Canvas& c) {
  Attr normal = color(focused() ? 2 : 1);
  Attr selected = color(3);
  Attr arrows = color(4);
  c.fill(extent(), ' ', normal);
  int n = static_cast<int>(data_.size());
  int cells = textCells();
  for (int i = 0; i < cells && firstPos_ + i < n; ++i) {
    int p = firstPos_ + i;
    bool inSel = focused() && p >= selStart_ && p < selEnd_;
    c.put(1 + i, 0, static_cast<std::uint8_t>(data_[p]), inSel ? selected : normal);
  }
  if (firstPos_ > 0) c.put(0, 0, kLeftArrow, arrows);
  if (n - firstPos_ > cells) c.put(width() - 1, 0, kRightArrow, arrows);
}

void InputLine::deleteSelection() {
  if (!hasSelection()) return;
  data_.erase(selStart_, selEnd_ - selStart_);
  curPos_ = selStart_;
  selEnd_ = selStart_;
  anchor_ = curPos_;
}

void InputLine::moveTo(int pos, bool extend) {
  int n = static_cast<int>(data_.size());
  pos = std::clamp(pos, 0, n);
  if (extend) {
    // The first extending move anchors at the old cursor and later ones keep that anchor: from 3,
    // two steps right select 3 to 5, and one step back leaves 3 to 4.
    if (!hasSelection()) anchor_ = curPos_;
    selStart_ = std::min(anchor_, pos);
    selEnd_ = std::max(anchor_, pos);
  } else {
    selStart_ = selEnd_ = 0;
    anchor_ = pos;
  }
  curPos_ = pos;
}

bool InputLine::typeChar(std::uint8_t ch) {
  // Overwriting does not lengthen the text, so it works on a full line too; at the end of the text
  // a character is added and the limit applies.
  if (overwrite_ && curPos_ < static_cast<int>(data_.size())) {
    data_[curPos_] = static_cast<char>(ch);
  } else if (static_cast<int>(data_.size()) < maxLen_) {
    data_.insert(data_.begin() + curPos_, static_cast<char>(ch));
  } else {
    return false;
  }
  moveTo(curPos_ + 1, false);
  return true;
}

void InputLine::typePaste(std::string_view text) {
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  // A paste of line ends alone stops here and leaves the selection as it was.
  if (text.empty()) return;
  if (hasSelection()) deleteSelection();
  bool cut = false;
  for (char c : text) {
    const auto ch = static_cast<std::uint8_t>(c == '\n' || c == '\t' ? ' ' : c);
    if (ch < 32) continue;
    if (!typeChar(ch)) cut = true;
  }
  if (cut) refuse();
}

void InputLine::refuse() const {
  if (Application* a = app()) a->bell();
}

int InputLine::posAt(const Event& e) const {
  int x = makeLocal(e.mouse.where).x;
  // Column 1 shows firstPos_, so column 4 with firstPos_ 2 gives position 5.
  return std::clamp(firstPos_ + x - 1, 0, static_cast<int>(data_.size()));
}

void InputLine::pressMouse(const Event& press) {
  if (press.mouse.doubleClick) {
    selectAll(true);
    return;
  }
  // A press places the cursor; dragging selects from there, scrolling at the edges.
  moveTo(posAt(press), false);
  adjust();
  Event m;
  while (trackMouse(m)) {
    dragTo(m);
    if (m.type == EventType::MouseUp) break;
  }
}

void InputLine::dragTo(const Event& m) {
  const int x = makeLocal(m.mouse.where).x;
  // Beyond either edge the target is one byte outside the shown text, so adjust scrolls by one for
  // each event handled.
  const int pos = x < 1 ? firstPos_ - 1 : x >= width() - 1 ? firstPos_ + textCells() : posAt(m);
  curPos_ = std::clamp(pos, 0, static_cast<int>(data_.size()));
  selStart_ = std::min(anchor_, curPos_);
  selEnd_ = std::max(anchor_, curPos_);
  adjust();
  redraw();
}

void InputLine::handleEvent(Event& e) {
  View::handleEvent(e);
  if (e.type == EventType::MouseDown && (e.mouse.buttons & mbLeft)) {
    pressMouse(e);
    e.clear();
    return;
  }
  if (e.type == EventType::Paste) {
    typePaste(e.text);
    adjust();
    redraw();
    e.clear();
    return;
  }
  if (e.type != EventType::KeyDown) return;

  bool shift = (e.modifiers & kmShift) != 0;
  int n = static_cast<int>(data_.size());
  switch (e.key) {
    case kbLeft:
      moveTo(curPos_ - 1, shift);
      break;
    case kbRight:
      moveTo(curPos_ + 1, shift);
      break;
    case kbHome:
      moveTo(0, shift);
      break;
    case kbEnd:
      moveTo(n, shift);
      break;
    case kbBack:
      if (hasSelection()) {
        deleteSelection();
      } else if (curPos_ > 0) {
        data_.erase(curPos_ - 1, 1);
        moveTo(curPos_ - 1, false);
      }
      break;
    case kbDel:
      if (hasSelection())
        deleteSelection();
      else if (curPos_ < n)
        data_.erase(curPos_, 1);
      break;
    case kbIns:
      overwrite_ = !overwrite_;
      setState(sfBlockCursor, overwrite_);
      break;
    default: {
      std::uint8_t ch = e.charCode();
      if (ch < 32) return;  // control keys, Alt and function keys belong to others
      // Removing the selection first makes room, so typing over selected text works even when the
      // line is full.
      if (hasSelection()) deleteSelection();
      if (!typeChar(ch)) refuse();
      break;
    }
  }
  adjust();
  redraw();
  // Editing keys are consumed even when they change nothing, such as Left at the start.
  e.clear();
}

}  // namespace tui
