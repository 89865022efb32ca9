#pragma once
// Events: key presses, mouse actions, commands and broadcasts.

#include <cstdint>
#include <ostream>
#include <string>

#include "tui/input/commands.h"
#include "tui/input/keys.h"
#include "tui/screen/geometry.h"

namespace tui {

// g++ -Wshadow takes the scoped enumerator `Command` for a redeclaration of the type `Command`;
// it is reached only as EventType::Command and shadows nothing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class EventType : std::uint8_t {
  Nothing,
  KeyDown,
  MouseDown,
  MouseUp,
  MouseMove,
  MouseWheel,
  Command,
  Broadcast,
  Paste,  // text pasted into the terminal: for the focused view, never a command
};
#pragma GCC diagnostic pop

enum MouseButton : std::uint8_t { mbLeft = 1, mbRight = 2, mbMiddle = 4 };
enum Modifier : std::uint8_t { kmShift = 1, kmCtrl = 2, kmAlt = 4 };

struct MouseInfo {
  Point where;                 // screen cell (global coordinates)
  std::uint8_t buttons = 0;    // MouseButton bits held (for MouseUp: the button released)
  std::uint8_t modifiers = 0;  // Modifier bits
  bool doubleClick = false;    // MouseDown only
  int wheel = 0;               // MouseWheel: -1 up, +1 down
};

struct Event {
  EventType type = EventType::Nothing;
  KeyCode key = kbNoKey;       // KeyDown
  std::uint8_t modifiers = 0;  // KeyDown: Modifier bits where the terminal told them
  MouseInfo mouse;             // mouse events
  Command command = 0;         // Command, Broadcast
  void* info = nullptr;        // Command, Broadcast: sender or payload
  // Paste: code page 437 text, each line end as one '\n', tabs as '\t', no other control.
  std::string text;

  bool isKey() const { return type == EventType::KeyDown; }
  bool isMouse() const {
    return type == EventType::MouseDown || type == EventType::MouseUp ||
           type == EventType::MouseMove || type == EventType::MouseWheel;
  }
  bool isCommand(Command c) const { return type == EventType::Command && command == c; }
  std::uint8_t charCode() const { return charOf(key); }
  std::uint8_t scanCode() const { return scanOf(key); }

  // Marks the event handled.
  void clear() {
    type = EventType::Nothing;
    info = nullptr;
  }
};

std::ostream& operator<<(std::ostream& os, const Event& e);

// Builders, for drivers and tests.
Event keyDown(KeyCode key, std::uint8_t modifiers = 0);
Event charDown(std::uint8_t ch);  // a typed code page 437 character
Event mouseDown(int x, int y, std::uint8_t buttons = mbLeft, bool doubleClick = false);
Event mouseUp(int x, int y, std::uint8_t buttons = mbLeft);
Event mouseMove(int x, int y, std::uint8_t buttons = mbLeft);
Event mouseWheel(int x, int y, int direction);
Event command(Command c, void* info = nullptr);
Event broadcast(Command c, void* info = nullptr);
Event paste(std::string text);

}  // namespace tui
