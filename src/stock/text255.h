#pragma once
// The length-prefixed text field of the register: one length byte, then 255 character bytes of
// which only the first `Length` count. Bytes behind the length are kept as they are.

#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

struct Text255 {
  std::uint8_t Length = 0;
  std::uint8_t Chars[255] = {};

  std::string_view view() const { return {reinterpret_cast<const char*>(Chars), Length}; }
  std::string get() const { return std::string(view()); }
  // Stores the first 255 characters of `text`; the bytes behind the new length stay untouched.
  void set(std::string_view text) {
    const std::size_t n = text.size() < 255 ? text.size() : 255;
    for (std::size_t i = 0; i < n; ++i) Chars[i] = static_cast<std::uint8_t>(text[i]);
    Length = static_cast<std::uint8_t>(n);
  }
};

static_assert(sizeof(Text255) == 256);
static_assert(alignof(Text255) == 1);

}  // namespace qb
