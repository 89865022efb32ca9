#include "tui/views/button.h"

#include <cctype>

#include "tui/views/group.h"

namespace tui {

// Colour indices: 1 normal, 2 default, 3 focused, 4 disabled, 5 shortcut, 6 shadow, 7 shortcut
// on the focused face.
static constexpr char kButtonTable[] = "\x0A\x0B\x0C\x0D\x0E\x0F\x20";

namespace {

// The hot letter's colour on the focused face `face`: colour 7 when it is a letter on that
// face (same background, another character colour). A palette made before that entry had a
// use holds 0 there (the error colour) or some other block's colour, which would draw the
// letter as a cell of another colour, like a block cursor; the face with its character
// colour's brightness turned over stands in then.
Attr focusedHot(const Button& b, Attr face) {
  if (face == kErrorAttr) return face;  // a palette too short for the dialogs: all in error
  const Attr hot = b.color(7);
  const bool onFace = (hot >> 4) == (face >> 4) && (hot & 0x0F) != (face & 0x0F);
  if (hot != kErrorAttr && onFace) return hot;
  return static_cast<Attr>(face ^ 0x08);
}

}  // namespace

Button::Button(const Rect& bounds, std::string title, Command command, std::uint8_t flags)
    : View(bounds), title_(std::move(title)), command_(command), flags_(flags) {
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
}

std::string_view Button::palette() const {
  return {kButtonTable, 7};
}

void Button::draw(Canvas& c) {
  Attr face = color(focused() ? 3 : isDefault() ? 2 : 1);
  if (state_ & sfDisabled) face = color(4);
  // On the focused face the hot letter takes a colour of its own on that face, so that it
  // reads as a letter and not as a cell of the unfocused buttons' colours.
  Attr hot = (state_ & sfDisabled) ? face : focused() ? focusedHot(*this, face) : color(5);
  Attr shadow = color(6);
  int w = width();
  int faceWidth = w - 1;
  int shift = down_ ? 1 : 0;
  // Row 0: the face, then the shadow's top; row 1: the shadow below the face.
  c.fill({0, 0, w, 1}, ' ', shadow);
  c.fill({shift, 0, shift + faceWidth, 1}, ' ', face);
  int tw = hotTextWidth(title_);
  int x = shift + (faceWidth - tw) / 2;
  if (x < shift) x = shift;
  c.hotText(x, 0, title_, face, hot);
  if (!down_) {
    c.put(w - 1, 0, 0xDC, shadow);
    c.fill({1, 1, w, 2}, 0xDF, shadow);
    c.put(0, 1, ' ', shadow);
  } else {
    c.fill({0, 1, w, 2}, ' ', shadow);
  }
  if (focused()) {
    c.put(shift, 0, 0x10, face);
    c.put(shift + faceWidth - 1, 0, 0x11, face);
  }
}

void Button::press() {
  post(command_, this);
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one branch per event kind
void Button::handleEvent(Event& e) {
  if (state_ & sfDisabled) return;
  switch (e.type) {
    case EventType::MouseDown: {
      if (!(e.mouse.buttons & mbLeft)) break;
      // Pressed while the mouse stays on it; released on it gives the command.
      down_ = true;
      redraw();
      bool inside = true;
      bool released = false;
      Event m;
      while (trackMouse(m)) {
        inside = containsMouse(m);
        if (down_ != inside) {
          down_ = inside;
          redraw();
        }
        if (m.type == EventType::MouseUp) {
          released = true;
          break;
        }
      }
      down_ = false;
      redraw();
      // Only a release on the button presses it; a key that ended the tracking does not.
      if (released && inside) press();
      e.clear();
      break;
    }
    case EventType::KeyDown: {
      char hot = hotLetter(title_);
      Group::Phase phase = owner_ ? owner_->phase() : Group::Phase::Focused;
      if (phase == Group::Phase::Focused) {
        if (e.key == kbSpace || e.charCode() == ' ' || e.key == kbEnter) {
          press();
          e.clear();
        }
        break;
      }
      bool altHit = hot != 0 && altKeyChar(e.key) == hot;
      bool plainHit = hot != 0 && phase == Group::Phase::PostProcess && e.charCode() != 0 &&
                      std::toupper(e.charCode()) == static_cast<unsigned char>(hot);
      if (altHit || plainHit) {
        press();
        e.clear();
      }
      break;
    }
    case EventType::Broadcast:
      if (e.command == cmDefault) {
        // The default button answers, unless another button has the focus and answers instead.
        const bool otherButtonFocused =
            owner_ != nullptr && dynamic_cast<Button*>(owner_->current()) != nullptr;
        if ((isDefault() && !otherButtonFocused) || focused()) {
          press();
          e.clear();
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace tui
