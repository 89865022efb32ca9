// ParseNumber against a plain reference of its rule: blanks, sign, decimal digits or "$" and
// hexadecimal digits, nothing after them; a failure gives 0.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_support.h"
#include "stock/parse_number.h"

namespace {

std::optional<std::int64_t> Reference(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  bool hex = false;
  if (i < t.size() && t[i] == '$') hex = true, ++i;
  if (i == t.size()) return std::nullopt;
  std::int64_t v = 0;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return std::nullopt;
    v = v * (hex ? 16 : 10) + d;
    if (v > (std::int64_t{1} << 40)) return std::nullopt;  // far beyond 32 bits either way
  }
  v = negative ? -v : v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::int32_t value = 12345;
  const bool ok = qb::ParseNumber(text, value);
  const auto want = Reference(text);
  FUZZ_CHECK(ok == want.has_value());
  FUZZ_CHECK(value == (ok ? *want : 0));
  return 0;
}
