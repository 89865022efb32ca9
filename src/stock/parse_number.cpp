/*
 * Reads a number in one pass from left to right: blanks, sign, "$", then digits gathered as an
 * unsigned magnitude, with the sign applied last.
 */
#include "stock/parse_number.h"

#include <cstdint>

namespace qb {

namespace {

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ParseNumber(std::string_view text, std::int32_t& value) {
  // Set first, so that each failing return below leaves 0.
  value = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') hex = true, ++i;
  if (i == text.size()) return false;  // no digit
  // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
  const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
  const unsigned base = hex ? 16 : 10;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int d = DigitValue(text[i], hex);
    if (d < 0) return false;
    magnitude = magnitude * base + static_cast<unsigned>(d);
    if (magnitude > limit) return false;  // checked every digit, so it never wraps
  }
  // Negated in 64 bits, since a magnitude of 2147483648 fits std::int32_t only once it is
  // negative.
  value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                   : static_cast<std::int32_t>(magnitude);
  return true;
}

}  // namespace qb
