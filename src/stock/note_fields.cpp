/*
 * Turns bytes into hexadecimal text and back, and cuts a line at its tabs; hexadecimal digits
 * include no tab, so encoded bytes cannot split a field.
 */
#include "stock/note_fields.h"

namespace qb {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string Hex(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(2 * bytes.size());
  for (const char c : bytes) {
    // A plain char may be negative and would index before Digits; as unsigned, 0xAF gives 10 and
    // 15, so "AF".
    const auto b = static_cast<unsigned char>(c);
    out += Digits[b >> 4];
    out += Digits[b & 0xF];
  }
  return out;
}

std::optional<std::string> Unhex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out(hex.size() / 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int high = HexDigit(hex[2 * i]);
    const int low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out[i] = static_cast<char>(high << 4 | low);
  }
  return out;
}

// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> TabFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t tab = line.find('\t');
  while (tab != std::string_view::npos) {
    fields.push_back(line.substr(0, tab));
    line.remove_prefix(tab + 1);
    tab = line.find('\t');
  }
  // What follows the last tab is a field even when empty: "a\t" gives "a" and "".
  fields.push_back(line);
  return fields;
}

}  // namespace qb
