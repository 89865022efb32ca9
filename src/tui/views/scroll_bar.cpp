/*
 * Turns mouse, wheel and key input into a value and shows that value as a thumb between two
 * arrows. The input handlers compute a wanted value, which may lie outside the range, and pass it
 * to setValue. That ends in setParams, which clamps, stores and then reports a change through
 * valueChanged. thumbPos maps the value to a cell for drawing and hit tests, and dragThumb maps a
 * cell back to a value.
 */
#include "tui/views/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "tui/views/group.h"

namespace tui {

namespace {
constexpr std::uint8_t kUp = 0x1E, kDown = 0x1F, kLeft = 0x11, kRight = 0x10;
constexpr std::uint8_t kPage = 0xB1, kThumb = 0xFE;
constexpr int kWheelSteps = 3;

// A control key (Ctrl+letter) as the terminal sends it (word $0001..$001A); a keyboard
// that adds the letter's scan code gives the same key.
bool isCtrl(const Event& e, char letter) {
  // Needs a lower-case letter: 'a' gives 1 and 'e' gives 5.
  auto code = static_cast<std::uint8_t>(letter - 'a' + 1);
  return e.charCode() == code && (e.scanCode() == 0 || e.scanCode() == scanCodeOfChar(letter));
}
}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {}

std::string_view ScrollBar::palette() const {
  return "\x04\x05\x05";
}

void ScrollBar::setParams(int value, int min, int max, int pageStep, int arrowStep) {
  // Must come before the clamp, since std::clamp requires its bounds in order.
  if (max < min) max = min;
  value = std::clamp(value, min, max);
  bool changed = value != value_;
  if (changed || min != min_ || max != max_ || pageStep != pageStep_ || arrowStep != arrowStep_)
    redraw();
  value_ = value;
  min_ = min;
  max_ = max;
  pageStep_ = pageStep;
  arrowStep_ = arrowStep;
  // Runs after the fields are stored, so a listener reads the new state, and one that sets the
  // same value again causes no second report.
  if (changed) valueChanged();
}

void ScrollBar::valueChanged() {
  if (owner_) {
    Event b = broadcast(cmScrollBarChanged, this);
    owner_->handleEvent(b);
  }
  if (onChange) onChange(*this);
}

int ScrollBar::thumbPos() const {
  int track = length() - 2;  // the cells between the arrows
  if (track <= 0 || max_ == min_) return 1;
  // In 64 bits: a bar over millions of lines would overflow the product.
  const std::int64_t range = std::int64_t{max_} - min_;
  // Half the range is added to round to the nearest cell. With length 12 the track is 10; value 50
  // in 0..100 gives (50 * 9 + 50) / 100 = 5, so cell 6.
  return 1 + static_cast<int>(((value_ - min_) * std::int64_t{track - 1} + range / 2) / range);
}

void ScrollBar::draw(Canvas& c) {
  Attr page = color(1);
  Attr arrows = color(2);
  Attr thumb = color(3);
  int n = length();
  auto at = [&](int i, std::uint8_t ch, Attr a) {
    if (vertical())
      c.put(0, i, ch, a);
    else
      c.put(i, 0, ch, a);
  };
  for (int i = 1; i < n - 1; ++i) at(i, kPage, page);
  if (n > 2) at(thumbPos(), kThumb, thumb);
  if (n > 0) at(0, vertical() ? kUp : kLeft, arrows);
  if (n > 1) at(n - 1, vertical() ? kDown : kRight, arrows);
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one branch per key
bool ScrollBar::keyTarget(const Event& e, int& target) const {
  // Each key either steps the value or sets it to an end of the range.
  if (vertical()) {
    if (e.key == kbUp || isCtrl(e, 'e'))
      target = value_ - arrowStep_;
    else if (e.key == kbDown || isCtrl(e, 'x'))
      target = value_ + arrowStep_;
    else if (e.key == kbPgUp || isCtrl(e, 'r'))
      target = value_ - pageStep_;
    else if (e.key == kbPgDn || isCtrl(e, 'c'))
      target = value_ + pageStep_;
    else if (e.key == kbCtrlPgUp)
      target = min_;
    else if (e.key == kbCtrlPgDn)
      target = max_;
    else
      return false;
  } else {
    if (e.key == kbLeft || isCtrl(e, 's'))
      target = value_ - arrowStep_;
    else if (e.key == kbRight || isCtrl(e, 'd'))
      target = value_ + arrowStep_;
    else if (e.key == kbCtrlLeft)
      target = value_ - pageStep_;
    else if (e.key == kbCtrlRight)
      target = value_ + pageStep_;
    else if (e.key == kbHome || isCtrl(e, 'a'))
      target = min_;
    else if (e.key == kbEnd || isCtrl(e, 'f'))
      target = max_;
    else
      return false;
  }
  return true;
}

void ScrollBar::dragThumb() {
  int track = length() - 2;
  Event m;
  while (trackMouse(m)) {
    Point p = makeLocal(m.mouse.where);
    // A pointer beyond the ends counts as the nearest track cell; the inner max keeps the bounds
    // in order on a bar without a track.
    int pos = std::clamp(vertical() ? p.y : p.x, 1, std::max(1, track));
    if (track > 1) {
      const std::int64_t range = std::int64_t{max_} - min_;
      // The rounded inverse of thumbPos: cell 6 of a track of 10 over 0..100 gives (5 * 100 + 4) /
      // 9 = 56, which thumbPos maps back to 6.
      setValue(min_ + static_cast<int>(((pos - 1) * range + (track - 1) / 2) / (track - 1)));
    }
    // Checked after the value is set, so the place of release counts too.
    if (m.type == EventType::MouseUp) break;
  }
}

void ScrollBar::handleEvent(Event& e) {
  View::handleEvent(e);
  switch (e.type) {
    case EventType::MouseDown: {
      if (!(e.mouse.buttons & mbLeft)) break;
      if (owner_) {
        Event b = broadcast(cmScrollBarClicked, this);
        owner_->handleEvent(b);
      }
      Point p = makeLocal(e.mouse.where);
      int at = vertical() ? p.y : p.x;
      // Read after the broadcast, so a value changed by the owner's handler is taken into account.
      int thumb = thumbPos();
      if (at <= 0)
        setValue(value_ - arrowStep_);
      else if (at >= length() - 1)
        setValue(value_ + arrowStep_);
      else if (at < thumb)
        setValue(value_ - pageStep_);
      else if (at > thumb)
        setValue(value_ + pageStep_);
      else
        dragThumb();
      e.clear();
      break;
    }
    case EventType::MouseWheel:
      setValue(value_ + e.mouse.wheel * kWheelSteps * arrowStep_);
      e.clear();
      break;
    case EventType::KeyDown: {
      if (!(options & ofPostProcess) || !visible() || !owner_ || !owner_->getState(sfActive)) break;
      int target = 0;
      // A recognised key is used up even if the value is already at its limit.
      if (keyTarget(e, target)) {
        setValue(target);
        e.clear();
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace tui
