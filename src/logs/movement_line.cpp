#include "logs/movement_line.h"

namespace qb {

namespace {

constexpr std::size_t DateWidth = 10;
constexpr std::size_t Gap = 4;
constexpr std::size_t RemarkWidth = 25;
constexpr std::size_t NumberWidth = 8;
// From the end of the remark to the end of the line: three gaps and three numbers.
constexpr std::size_t Tail = 3 * (Gap + NumberWidth);

bool Blanks(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// An 8-column number field: blanks, then an optional "-" and digits up to its end; `value` is
// left empty for a field of blanks only. False when the field holds anything else or does not
// fit 16 bits.
bool ReadNumber(std::string_view field, std::optional<std::int16_t>& value) {
  value.reset();
  std::size_t i = field.find_first_not_of(' ');
  if (i == std::string_view::npos) return true;
  const bool negative = field[i] == '-';
  if (negative) ++i;
  if (i == field.size()) return false;
  std::int32_t v = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    v = v * 10 + (field[i] - '0');
    if (v > 32768) return false;
  }
  if (negative) v = -v;
  if (v > INT16_MAX) return false;
  value = static_cast<std::int16_t>(v);
  return true;
}

}  // namespace

std::optional<MovementLine> ParseMovementLine(std::string_view line) {
  if (line.size() < DateWidth + Gap + RemarkWidth + Tail) return std::nullopt;
  const std::size_t remarkEnd = line.size() - Tail;
  auto field = [&](std::size_t gapAt) { return line.substr(gapAt + Gap, NumberWidth); };
  const std::size_t inAt = remarkEnd;
  const std::size_t outAt = inAt + Gap + NumberWidth;
  const std::size_t balanceAt = outAt + Gap + NumberWidth;
  if (!Blanks(line.substr(DateWidth, Gap)) || !Blanks(line.substr(inAt, Gap)) ||
      !Blanks(line.substr(outAt, Gap)) || !Blanks(line.substr(balanceAt, Gap)))
    return std::nullopt;
  MovementLine m;
  std::optional<std::int16_t> balance;
  if (!ReadNumber(field(inAt), m.in) || !ReadNumber(field(outAt), m.out) ||
      !ReadNumber(field(balanceAt), balance) || !balance || m.in.has_value() == m.out.has_value())
    return std::nullopt;
  m.balance = *balance;
  m.date = line.substr(0, DateWidth);
  std::string_view remark = line.substr(DateWidth + Gap, remarkEnd - DateWidth - Gap);
  while (!remark.empty() && remark.back() == ' ') remark.remove_suffix(1);
  m.remark = remark;
  return m;
}

}  // namespace qb
