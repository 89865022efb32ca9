/*
 * Converts between characters and key words, with one letter table serving both directions. Typed
 * and Alt letters share a scan code and differ in the low byte, while Alt digits use a range of
 * their own.
 */
#include "tui/input/keys.h"

#include <cctype>

namespace tui {

namespace {
// Scan codes of the letter keys A..Z in alphabetical order.
constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
}  // namespace

std::uint8_t scanCodeOfChar(char c) {
  // isalpha and toupper need a non-negative value, and a plain char above 0x7F may be negative.
  auto u = static_cast<unsigned char>(c);
  if (std::isalpha(u)) return kLetterScan[std::toupper(u) - 'A'];
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(0x02 + (c - '1'));
  if (c == '0') return 0x0B;
  if (c == ' ') return 0x39;
  return 0;
}

KeyCode altKey(char c) {
  auto u = static_cast<unsigned char>(c);
  if (std::isalpha(u)) return static_cast<KeyCode>(scanCodeOfChar(c) << 8);
  // '3' gives 0x78 + 2 = 0x7A, so the word is 0x7A00; altKeyChar reverses this.
  if (c >= '1' && c <= '9') return static_cast<KeyCode>((0x78 + (c - '1')) << 8);
  if (c == '0') return 0x8100;
  return kbNoKey;
}

char altKeyChar(KeyCode k) {
  // A typed 'a' (0x1E61) stops here, though its scan code is in the table.
  if (charOf(k) != 0) return 0;
  std::uint8_t s = scanOf(k);
  for (int i = 0; i < 26; ++i)
    if (kLetterScan[i] == s) return static_cast<char>('A' + i);
  if (s >= 0x78 && s <= 0x80) return static_cast<char>('1' + (s - 0x78));
  if (s == 0x81) return '0';
  return 0;
}

KeyCode charKey(std::uint8_t ch) {
  return static_cast<KeyCode>((scanCodeOfChar(static_cast<char>(ch)) << 8) | ch);
}

}  // namespace tui
