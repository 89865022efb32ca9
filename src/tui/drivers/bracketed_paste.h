#pragma once
// The text of one bracketed paste (what the terminal sends between "ESC [ 200 ~" and
// "ESC [ 201 ~") as the key decoder reads it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tui {

class PasteText {
 public:
  // The most a paste keeps; the rest of a longer one is left out.
  static constexpr std::size_t maxBytes = 65536;

  // A character of the paste, already in code page 437 (32 to 255).
  void addChar(std::uint8_t ch);
  // A control byte of the paste: CR, LF and CR LF each become one line end '\n', a tab
  // stays '\t', every other control byte is left out.
  void addControl(std::uint8_t b);

  // The text so far, and a fresh start.
  std::string take();

 private:
  void append(char c);

  std::string text_;
  bool afterCr_ = false;
};

}  // namespace tui
