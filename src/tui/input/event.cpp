/*
 * Builds key, mouse, command, broadcast and paste events and prints events as short text in
 * braces. Each builder starts from a default Event and fills in what its type needs, so the
 * remaining fields keep the struct's defaults. The mouse builders share one helper, and a
 * broadcast is built as a command first. Printing switches on the type and reads only fields that
 * go with it.
 */
#include "tui/input/event.h"

#include <cstdio>

namespace tui {

std::ostream& operator<<(std::ostream& os, const Event& e) {
  char buf[96];
  switch (e.type) {
    case EventType::Nothing:
      return os << "{nothing}";
    case EventType::KeyDown:
      std::snprintf(buf, sizeof buf, "{key $%04X mods %u}", e.key, e.modifiers);
      return os << buf;
    case EventType::MouseDown:
    case EventType::MouseUp:
    case EventType::MouseMove:
    case EventType::MouseWheel: {
      const char* names[] = {"down", "up", "move", "wheel"};
      // The offset from MouseDown picks the name, so the array must keep the enumerators' order:
      // MouseWheel is 5, MouseDown is 2, and 5 - 2 = 3 gives "wheel".
      int i = static_cast<int>(e.type) - static_cast<int>(EventType::MouseDown);
      std::snprintf(buf, sizeof buf, "{mouse %s at (%d, %d) buttons %u%s wheel %d mods %u}",
                    names[i], e.mouse.where.x, e.mouse.where.y, e.mouse.buttons,
                    e.mouse.doubleClick ? " double" : "", e.mouse.wheel, e.mouse.modifiers);
      return os << buf;
    }
    case EventType::Command:
      return os << "{command " << e.command << "}";
    case EventType::Broadcast:
      return os << "{broadcast " << e.command << "}";
    case EventType::Paste:
      return os << "{paste of " << e.text.size() << " bytes}";
  }
  // Reached only when the type holds no enumerator's value; nothing is printed then.
  return os;
}

Event keyDown(KeyCode key, std::uint8_t modifiers) {
  Event e;
  e.type = EventType::KeyDown;
  e.key = key;
  e.modifiers = modifiers;
  return e;
}

Event charDown(std::uint8_t ch) {
  // An 'a' (0x61) becomes the key word 0x1E61, with no modifiers.
  return keyDown(charKey(ch));
}

static Event mouseEvent(EventType t, int x, int y, std::uint8_t buttons) {
  Event e;
  e.type = t;
  e.mouse.where = {x, y};
  e.mouse.buttons = buttons;
  return e;
}

Event mouseDown(int x, int y, std::uint8_t buttons, bool doubleClick) {
  Event e = mouseEvent(EventType::MouseDown, x, y, buttons);
  e.mouse.doubleClick = doubleClick;
  return e;
}
Event mouseUp(int x, int y, std::uint8_t buttons) {
  return mouseEvent(EventType::MouseUp, x, y, buttons);
}
Event mouseMove(int x, int y, std::uint8_t buttons) {
  return mouseEvent(EventType::MouseMove, x, y, buttons);
}
Event mouseWheel(int x, int y, int direction) {
  Event e = mouseEvent(EventType::MouseWheel, x, y, 0);
  e.mouse.wheel = direction;
  return e;
}

Event command(Command c, void* info) {
  Event e;
  e.type = EventType::Command;
  e.command = c;
  e.info = info;
  return e;
}

Event broadcast(Command c, void* info) {
  Event e = command(c, info);
  // With the type changed, isCommand(c) is false even for the same command number.
  e.type = EventType::Broadcast;
  return e;
}

Event paste(std::string text) {
  Event e;
  e.type = EventType::Paste;
  e.text = std::move(text);
  return e;
}

}  // namespace tui
