#pragma once
// Code page 437, the character set of the register, the logs and the screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codepage {

// The Unicode code point of the glyph that byte `b` shows on a PC screen; bytes 1 to 31
// and 127 are their pictures (smileys, arrows, ...), byte 0 a blank.
char32_t cp437ToUnicode(std::uint8_t b);

// The code page 437 byte for a Unicode character typed by the user, or nothing when the
// character has no form in code page 437. Control characters are not typed text.
std::optional<std::uint8_t> unicodeToCp437(char32_t c);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t c);

// Appends the UTF-8 text that shows the code page 437 bytes `bytes` (bytes 1 to 31 as their
// pictures, 0 as a blank: no control character comes out).
void appendCp437AsUtf8(std::string& out, std::string_view bytes);

// The UTF-8 text that shows the code page 437 bytes `bytes`.
std::string cp437ToUtf8(std::string_view bytes);

// What the UTF-8 bytes at the start of a text hold, as a reader that takes them as they come
// sees it.
struct Utf8Step {
  enum class Kind : std::uint8_t {
    Char,      // a whole, well-formed character: `c`, in `length` bytes
    CutShort,  // the start of a character whose other bytes have not come (yet)
    Invalid,   // no character: the `length` bytes to give up (a byte UTF-8 never starts with;
               // a lead byte and the continuation bytes before a byte that breaks it off; an
               // overlong form, a surrogate or a code point above U+10FFFF, whole)
  };
  Kind kind = Kind::Invalid;
  std::size_t length = 0;
  char32_t c = 0;
};

// The first character of `bytes` (not empty), or why there is none.
Utf8Step firstUtf8(std::string_view bytes);

// UTF-8 text (a file name, a path) as code page 437 bytes to show it: each character becomes its
// code page 437 byte, and "?" stands for a character that has none (control characters
// included) and for each byte that is not part of well-formed UTF-8.
std::string utf8ToCp437(std::string_view utf8);

// The code points of the UTF-8 text `utf8`; nothing when it is not well-formed UTF-8 (a stray or
// missing continuation byte, an overlong form, a surrogate, a code point above U+10FFFF).
std::optional<std::u32string> decodeUtf8(std::string_view utf8);

// The upper-case form of byte `b`: a..z as A..Z, and the accented small letters that have a
// capital in the code page as that capital (ü as Ü, é as É, ç ä å æ ñ ö the same); every other
// byte as it is.
std::uint8_t upperCase437(std::uint8_t b);

}  // namespace codepage
