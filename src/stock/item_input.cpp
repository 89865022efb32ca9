/*
 * Turns quantities into decimal text and back.
 */
#include "stock/item_input.h"

#include <cstdint>

#include "stock/parse_number.h"

namespace qb {

std::string QuantityText(std::int16_t quantity) {
  return std::to_string(quantity);
}

bool ParseQuantity(std::string_view text, std::int16_t& quantity) {
  std::int32_t value = 0;
  quantity = 0;
  // The range is tested before the cast, so 32768 is refused and does not wrap to -32768.
  if (!ParseNumber(text, value) || value < INT16_MIN || value > INT16_MAX) return false;
  quantity = static_cast<std::int16_t>(value);
  return true;
}

}  // namespace qb
