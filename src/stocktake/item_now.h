#pragma once
// Where an item of the count sheet is now: a stocktake takes hours, and a removal at another
// desk meanwhile moves the register's last item into the gap, so the number the sheet listed
// may name another item by the time it is counted. Its log name, set at Add and unique, finds it.

#include <cstdint>
#include <string_view>

namespace qb {

// Under the caller's lock: the number the item `logName`, listed as number `listed`, has now:
// `listed` when that record still holds it, else the number of the record that does, read
// through WorkRecord; 0 when no record holds it (it was removed), or when the register cannot be
// read ("Error reading database file").
std::uint16_t ItemNumberNow(std::uint16_t listed, std::string_view logName);

}  // namespace qb
