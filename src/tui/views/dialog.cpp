/*
 * Turns keys into commands and lets commands end the modal run. Esc is posted as cmCancel, so it
 * takes the same path as a Cancel button; Enter becomes a cmDefault broadcast, which a button
 * answers by posting its own command. Only a dialog in the modal state ends on these commands.
 */
#include "tui/views/dialog.h"

#include <string>

#include "tui/views/standard_palettes.h"

namespace tui {

namespace {
std::string dialogTable(int base) {
  std::string t;
  for (int i = 0; i < 32; ++i) t += static_cast<char>(base + i);
  return t;
}
}  // namespace

Dialog::Dialog(const Rect& bounds, std::string_view title) : Window(bounds, title, 0) {
  flags = wfMove | wfClose;
  growMode = 0;
}

std::string_view Dialog::palette() const {
  // Static, because the returned view must point at storage that outlives the call.
  static const std::string gray = dialogTable(kGrayDialogBase);
  static const std::string blue = dialogTable(kBlueDialogBase);
  static const std::string cyan = dialogTable(kCyanDialogBase);
  switch (dialogColors) {
    case DialogColors::Gray:
      return gray;
    case DialogColors::Blue:
      return blue;
    case DialogColors::Cyan:
      return cyan;
  }
  return gray;
}

void Dialog::handleEvent(Event& e) {
  // The window and its views go first: a focused button that takes Enter clears the event, and the
  // default button is then not pressed as well.
  Window::handleEvent(e);
  switch (e.type) {
    case EventType::KeyDown:
      if (e.key == kbEsc) {
        e.clear();
        post(cmCancel, this);
      } else if (e.key == kbEnter) {
        Event b = broadcast(cmDefault, this);
        Window::handleEvent(b);
        e.clear();
      }
      break;
    case EventType::Command:
      switch (e.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
          if (state_ & sfModal) {
            endModal(e.command);
            e.clear();
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void Dialog::ownerResized(Point oldSize) {
  if (!owner_) return;
  const Point room = owner_->size();
  const Rect r = bounds();
  const bool fits = r.width() <= room.x && r.height() <= room.y;
  const bool whole = fits && r.a.x >= 0 && r.a.y >= 0 && r.b.x <= room.x && r.b.y <= room.y;
  const bool wasCentred = r.a == centredOrigin(r.size(), oldSize);
  Rect next = r;
  // A dialog 40 wide at column 0 in a room 30 wide does not fit: it is kept inside and marked
  // displaced. Back at 80 columns it is whole at column 0, and only the mark makes it centre
  // again.
  if (fits && (displaced_ || !whole || wasCentred)) {
    const Point at = centredOrigin(r.size(), room);
    next = r.moved(at.x - r.a.x, at.y - r.a.y);
    displaced_ = false;
  } else if (!fits) {
    next = keptInside(r, room);
    displaced_ = true;
  }
  if (next != r) changeBounds(next);
}

bool Dialog::valid(Command c) {
  // Cancel skips the window's own check, so unfinished input cannot hold the dialog open.
  if (c == cmCancel) return true;
  return Window::valid(c);
}

}  // namespace tui
