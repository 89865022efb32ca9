/*
 * Turns single CSV fields into the values the register stores, and finds the columns those fields
 * stand in. Nothing is kept between calls: each check hands back its value, or fails with a reason
 * written for the user. Levels go through the quantity check, which converts the number first and
 * then tests its range. Texts are decoded from UTF-8 and mapped one character at a time, stopping
 * at the first that has no place in code page 437.
 */
#include "tool/csv_fields.h"

#include <cstdio>
#include <optional>

#include "codepage/cp437.h"
#include "stock/parse_number.h"

namespace qb {

namespace {

std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

std::string ColumnName(std::string_view header) {
  const std::size_t begin = header.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  // A non-blank was found above, so the search from the end finds one too.
  header = header.substr(begin, header.find_last_not_of(' ') - begin + 1);
  std::string out(header);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == ' ' || c == '-') c = '_';
  }
  return out;
}

bool FindColumns(const std::vector<std::string>& header, const std::vector<std::string_view>& names,
                 std::vector<std::optional<std::size_t>>& at, std::string& reason) {
  at.assign(names.size(), std::nullopt);
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name = ColumnName(header[i]);
    // Matching is by exact comparison, so `names` must already be in the form ColumnName gives:
    // lower case, with "_".
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (name != names[k]) continue;
      if (at[k]) {
        reason = "the header row names the column " + name + " twice";
        return false;
      }
      at[k] = i;
    }
  }
  return true;
}

std::optional<std::string> Cp437Field(std::string_view utf8, std::string_view what,
                                      std::size_t maxChars, std::string& reason) {
  const std::string name(what);
  const std::optional<std::u32string> points = codepage::decodeUtf8(utf8);
  if (!points) {
    reason = name + " is not UTF-8 text";
    return std::nullopt;
  }
  std::string bytes;
  for (char32_t c : *points) {
    const std::optional<std::uint8_t> b = codepage::unicodeToCp437(c);
    if (!b) {
      // A control character is named by its code point only, as printing it would show nothing or
      // upset the terminal.
      if (c < 32 || c == 127 || (c >= 0x80 && c < 0xA0)) {
        reason = name + " holds the control character " + CodePoint(c);
      } else {
        std::string shown;
        codepage::appendUtf8(shown, c);
        reason = name + " holds \"" + shown + "\" (" + CodePoint(c) +
                 "), which code page 437 cannot store";
      }
      return std::nullopt;
    }
    bytes += static_cast<char>(*b);
  }
  // Measured after conversion, at one byte a character: 80 letters "é" are 160 bytes of UTF-8 but
  // pass a limit of 80.
  if (bytes.size() > maxChars) {
    reason = name + " has " + std::to_string(bytes.size()) + " characters, more than " +
             std::to_string(maxChars);
    return std::nullopt;
  }
  return bytes;
}

bool QuantityField(const std::string& text, std::string_view what, std::int16_t& quantity,
                   std::string& reason) {
  std::int32_t value = 0;
  if (!ParseNumber(text, value)) {
    reason = std::string(what) + " \"" + text + "\" is not a number";
    return false;
  }
  // Tested while still 32 bits wide; narrowed first, 40000 would become -25536.
  if (value < INT16_MIN || value > INT16_MAX) {
    reason = std::string(what) + " " + std::to_string(value) + " lies outside -32768 to 32767";
    return false;
  }
  quantity = static_cast<std::int16_t>(value);
  return true;
}

bool LevelField(const std::string& text, std::string_view what, std::optional<std::int16_t>& level,
                std::string& reason) {
  // Cleared first, so a refused field leaves no old level behind.
  level.reset();
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return true;
  // ParseNumber skips leading blanks but takes nothing after the digits.
  std::int16_t value = 0;
  if (!QuantityField(text.substr(0, text.find_last_not_of(' ') + 1), what, value, reason))
    return false;
  level = value;
  return true;
}

}  // namespace qb
