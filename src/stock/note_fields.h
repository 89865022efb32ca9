#pragma once
// The fields of the notes that a change keeps beside the register while it works (a removal's,
// a booking's): one line of tab-separated fields, numbers in decimal and bytes in hexadecimal, so
// that any byte of a record or a line survives a line of text.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace qb {

// `bytes` as upper-case hexadecimal, two digits a byte.
std::string Hex(std::string_view bytes);
// The bytes of upper-case hexadecimal `hex`; nothing for an odd length or another character.
std::optional<std::string> Unhex(std::string_view hex);
// The fields of `line` between its tabs (one field for a line without a tab).
std::vector<std::string_view> TabFields(std::string_view line);

// `text` as a whole decimal `Number`; nothing when empty, out of range or not all digits.
template <typename Number>
std::optional<Number> ParseDecimal(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace qb
