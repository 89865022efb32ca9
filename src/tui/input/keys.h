#pragma once
// Keys are PC key-code words: the scan code in the high byte, the character code in the
// low byte. Alt+letter is the letter key's scan code with character 0.

#include <cstdint>

namespace tui {

using KeyCode = std::uint16_t;

constexpr std::uint8_t scanOf(KeyCode k) {
  return static_cast<std::uint8_t>(k >> 8);
}
constexpr std::uint8_t charOf(KeyCode k) {
  return static_cast<std::uint8_t>(k & 0xFF);
}

inline constexpr KeyCode kbNoKey = 0x0000;
inline constexpr KeyCode kbEsc = 0x011B;
inline constexpr KeyCode kbBack = 0x0E08;
inline constexpr KeyCode kbTab = 0x0F09;
inline constexpr KeyCode kbShiftTab = 0x0F00;
inline constexpr KeyCode kbEnter = 0x1C0D;
inline constexpr KeyCode kbSpace = 0x3920;
inline constexpr KeyCode kbF1 = 0x3B00;
inline constexpr KeyCode kbF2 = 0x3C00;
inline constexpr KeyCode kbF3 = 0x3D00;
inline constexpr KeyCode kbF4 = 0x3E00;
inline constexpr KeyCode kbF5 = 0x3F00;
inline constexpr KeyCode kbF6 = 0x4000;
inline constexpr KeyCode kbF7 = 0x4100;
inline constexpr KeyCode kbF8 = 0x4200;
inline constexpr KeyCode kbF9 = 0x4300;
inline constexpr KeyCode kbF10 = 0x4400;
inline constexpr KeyCode kbF11 = 0x8500;
inline constexpr KeyCode kbF12 = 0x8600;
inline constexpr KeyCode kbHome = 0x4700;
inline constexpr KeyCode kbUp = 0x4800;
inline constexpr KeyCode kbPgUp = 0x4900;
inline constexpr KeyCode kbLeft = 0x4B00;
inline constexpr KeyCode kbRight = 0x4D00;
inline constexpr KeyCode kbEnd = 0x4F00;
inline constexpr KeyCode kbDown = 0x5000;
inline constexpr KeyCode kbPgDn = 0x5100;
inline constexpr KeyCode kbIns = 0x5200;
inline constexpr KeyCode kbDel = 0x5300;
inline constexpr KeyCode kbCtrlLeft = 0x7300;
inline constexpr KeyCode kbCtrlRight = 0x7400;
inline constexpr KeyCode kbCtrlEnd = 0x7500;
inline constexpr KeyCode kbCtrlPgDn = 0x7600;
inline constexpr KeyCode kbCtrlHome = 0x7700;
inline constexpr KeyCode kbCtrlPgUp = 0x8400;
inline constexpr KeyCode kbAltF3 = 0x6A00;
inline constexpr KeyCode kbAltX = 0x2D00;
inline constexpr KeyCode kbAltS = 0x1F00;
inline constexpr KeyCode kbAltR = 0x1300;

// Shift+F1..F10 are 0x5400..0x5D00, Ctrl+F1..F10 0x5E00..0x6700, Alt+F1..F10 0x6800..0x7100.
constexpr KeyCode fKey(int n) {
  return static_cast<KeyCode>((0x3A + n) << 8);
}
constexpr KeyCode shiftFKey(int n) {
  return static_cast<KeyCode>((0x53 + n) << 8);
}
constexpr KeyCode ctrlFKey(int n) {
  return static_cast<KeyCode>((0x5D + n) << 8);
}
constexpr KeyCode altFKey(int n) {
  return static_cast<KeyCode>((0x67 + n) << 8);
}

// Ctrl+A .. Ctrl+Z are the words 0x0001 .. 0x001A.
constexpr KeyCode ctrlKey(char letter) {
  return static_cast<KeyCode>((letter | 0x20) - 'a' + 1);
}

// The scan code of a letter or digit key (A..Z, 0..9), 0 for other characters.
std::uint8_t scanCodeOfChar(char c);
// The Alt form of a letter or digit key: its scan code with character 0 (Alt+1..0 use 0x78..0x81).
KeyCode altKey(char c);
// The letter (upper case) or digit of an Alt key word, 0 when the word is no Alt+letter or digit.
char altKeyChar(KeyCode k);
// The key word of a plain typed character byte (scan code of its key, or 0 for others).
KeyCode charKey(std::uint8_t ch);

}  // namespace tui
