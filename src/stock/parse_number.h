#pragma once

#include <cstdint>
#include <string_view>

namespace qb {

// Converts `text` to a signed number. Leading blanks (code 32) are skipped, then an optional "+"
// or "-", then decimal digits or "$" followed by hexadecimal digits (0-9, A-F, a-f); nothing may
// follow, not even a blank. Returns false and sets `value` to 0 on failure, also when the signed
// result does not fit 32 bits. On success `value` holds the number.
bool ParseNumber(std::string_view text, std::int32_t& value);

}  // namespace qb
