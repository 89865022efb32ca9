#pragma once
// What the item dialog takes for an item's fields, as text: a description of at most 80
// characters and a quantity of at most 4 characters that ParseNumber converts.

#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

// Typed descriptions have at most this many characters.
inline constexpr int DescriptionChars = 80;
// Typed quantities have at most this many characters.
inline constexpr int QuantityChars = 4;

// A quantity as plain decimal text, with a minus sign when negative ("-1000", "0").
std::string QuantityText(std::int16_t quantity);
// Converts a quantity input's text with ParseNumber. False (and `quantity` 0) when it does
// not convert or the value lies outside -32768..32767.
bool ParseQuantity(std::string_view text, std::int16_t& quantity);

}  // namespace qb
