/*
 * Shows the items of the first definition whose context range holds the current help context, and
 * posts their commands on a key or click. Drawing and hit tests share forEachSpan, so a click
 * finds the item drawn at that column. pressed_ links the two: handleEvent moves it while the
 * button is held and draw highlights it.
 */
#include "tui/views/status_line.h"

namespace tui {

namespace {
// Colour indices: 1 normal, 2 disabled, 3 hot part, 4 selected, 5 selected disabled,
// 6 selected hot part; they map to the application's menu entries 2 to 7.
constexpr char kStatusTable[] = "\x02\x03\x04\x05\x06\x07";
}  // namespace

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs)
    : View(bounds), defs_(std::move(defs)) {}

StatusLine::~StatusLine() = default;

void StatusLine::setHelpCtx(std::uint16_t ctx) {
  if (ctx == ctx_) return;
  ctx_ = ctx;
  // The pressed item may not be in the definition now shown.
  pressed_ = nullptr;
  redraw();
}

const StatusDef* StatusLine::current() const {
  // The first match wins, so a narrow range must stand before a wider one that covers it.
  for (const auto& d : defs_)
    if (ctx_ >= d.minCtx && ctx_ <= d.maxCtx) return &d;
  return nullptr;
}

const StatusItem* StatusLine::itemAt(int x) const {
  const StatusItem* found = nullptr;
  forEachSpan([&](const Span& s) {
    if (x >= s.x && x < s.x + s.width) found = s.item;
    return found == nullptr;
  });
  return found;
}

void StatusLine::draw(Canvas& c) {
  Attr normal = color(1);
  c.fill(extent(), ' ', normal);
  forEachSpan([&](const Span& s) {
    if (isSeparator(*s.item)) {
      c.put(s.x, 0, 0xB3, normal);
      return true;
    }
    bool sel = s.item == pressed_;
    Attr text = color(sel ? 4 : 1);
    Attr hot = color(sel ? 6 : 3);
    c.fill({s.x, 0, s.x + s.width, 1}, ' ', text);
    c.hotText(s.x + 1, 0, s.item->text, text, hot);
    return true;
  });
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one branch per event kind
void StatusLine::handleEvent(Event& e) {
  switch (e.type) {
    case EventType::KeyDown: {
      const StatusDef* def = current();
      // Items without a key hold kbNoKey, so an event with that code would match them.
      if (!def || e.key == kbNoKey) return;
      // Searches the items rather than the drawn spans, so one left out for lack of room still
      // answers its key.
      for (const StatusItem& item : def->items)
        if (item.key == e.key && item.command != 0) {
          e.clear();
          post(item.command);
          return;
        }
      return;
    }
    case EventType::MouseDown: {
      e.clear();
      // Only items that give a command can be pressed.
      auto clickable = [this](const Event& m) -> const StatusItem* {
        if (!containsMouse(m)) return nullptr;
        const StatusItem* item = itemAt(makeLocal(m.mouse.where).x);
        return item && item->command != 0 ? item : nullptr;
      };
      pressed_ = clickable(e);
      if (!pressed_) return;
      redraw();
      Event m;
      while (trackMouse(m)) {
        const StatusItem* under = clickable(m);
        if (under != pressed_) {
          pressed_ = under;
          redraw();
        }
        if (m.type == EventType::MouseUp) break;
      }
      const StatusItem* chosen = pressed_;
      pressed_ = nullptr;
      redraw();
      // A key ends tracking with m holding that key, so a press broken off this way posts nothing.
      if (chosen && m.type == EventType::MouseUp) post(chosen->command);
      return;
    }
    default:
      return;
  }
}

std::string_view StatusLine::palette() const {
  return {kStatusTable, 6};
}

}  // namespace tui
