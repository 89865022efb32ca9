#pragma once
// The moment an ISO 8601 time with its offset names, as the journal and the stocktake's progress
// write it (2026-12-25T13:05:09+01:00), so that times written at desks with other offsets
// compare as moments, not as texts.

#include <cstdint>
#include <optional>
#include <string_view>

namespace qb {

// Seconds since 1970-01-01T00:00:00Z of `iso`, which must be exactly YYYY-MM-DDTHH:MM:SS+HH:MM
// (or -HH:MM) with a real date and time; nothing otherwise.
std::optional<std::int64_t> IsoSeconds(std::string_view iso);

}  // namespace qb
