/*
 * Draws a caption and hands the focus to its link, seeing keys both before and after the focused
 * control through the two option flags.
 */
#include "tui/views/label.h"

#include <cctype>

#include "tui/views/group.h"

namespace tui {

Label::Label(const Rect& bounds, std::string text, View* link)
    : View(bounds), text_(std::move(text)), link_(link) {
  options |= ofPreProcess | ofPostProcess;
}

std::string_view Label::palette() const {
  return "\x07\x08\x09\x09";
}

void Label::draw(Canvas& c) {
  bool lit = link_ != nullptr && link_->focused();
  Attr normal = color(lit ? 2 : 1);
  Attr hot = color(lit ? 4 : 3);
  c.fill(extent(), ' ', normal);
  c.hotText(1, 0, text_, normal, hot);
}

void Label::focusLink() {
  if (link_ && link_->selectable()) link_->select();
}

void Label::handleEvent(Event& e) {
  View::handleEvent(e);
  if (e.type == EventType::MouseDown) {
    focusLink();
    // Cleared even when the link is null or cannot be selected, so the press goes no further.
    e.clear();
    return;
  }
  if (e.type != EventType::KeyDown) return;
  char hot = hotLetter(text_);
  // Without this return a label with no hot letter would match keys for which altKeyChar gives 0.
  if (!hot) return;
  Group::Phase phase = owner_ ? owner_->phase() : Group::Phase::Focused;
  bool altHit = altKeyChar(e.key) == hot;
  bool plainHit = phase == Group::Phase::PostProcess && e.charCode() != 0 &&
                  std::toupper(e.charCode()) == static_cast<unsigned char>(hot);
  if (altHit || plainHit) {
    focusLink();
    e.clear();
  }
}

}  // namespace tui
