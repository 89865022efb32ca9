/*
 * Pads, centres and trims text for column layout and formats today's date, counting widths in
 * bytes.
 */
#include "logs/text_helpers.h"

#include "sys/os.h"

namespace qb {

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string CenterText(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text);
  // The return above keeps this unsigned subtraction from wrapping. A 10-character text in width
  // 20 gives half = 5 and so 4 blanks in front; in width 13, half = 1 and the text stays as it is.
  const std::size_t half = (width - text.size()) / 2;
  if (half < 2) return std::string(text);  // N = half - 1 would be below 1
  std::string out(half - 1, ' ');
  out.append(text);
  return out;
}

std::string TrimBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

std::string TwoDigits(std::uint16_t n) {
  std::string out = std::to_string(n);
  if (out.size() == 1) out.insert(out.begin(), '0');
  return out;
}

std::string TodayText() {
  const LocalDate d = os().localDate();
  return TwoDigits(static_cast<std::uint16_t>(d.day)) + "/" +
         TwoDigits(static_cast<std::uint16_t>(d.month)) + "/" + std::to_string(d.year);
}

}  // namespace qb
