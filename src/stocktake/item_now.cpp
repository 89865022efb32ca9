/*
 * Finds an item again by its log name, trying the listed number first and scanning from record 1
 * only when that fails to match. Each read overwrites WorkRecord, which on success is left holding
 * the item found.
 */
#include "stocktake/item_now.h"

#include <algorithm>
#include <optional>

#include "stock/item_list.h"
#include "stock/stock_file.h"
#include "stock/stock_record.h"

namespace qb {

std::uint16_t ItemNumberNow(std::uint16_t listed, std::string_view logName) {
  const std::optional<std::uint64_t> count =
      StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
  if (!count) {
    ReadRecord(listed);  // reports the register that cannot be read
    return 0;
  }
  // Exclusive bound: the last record looked at is end - 1, at most MaxListedItem.
  const std::uint64_t end = std::min<std::uint64_t>(*count, std::uint64_t{MaxListedItem} + 1);
  if (listed != 0 && listed < end) {
    if (!ReadRecord(listed)) return 0;
    if (WorkRecord.LogName.view() == logName) return listed;
  }
  for (std::uint64_t n = 1; n < end; ++n) {
    const auto number = static_cast<std::uint16_t>(n);
    if (!ReadRecord(number)) return 0;
    if (WorkRecord.LogName.view() == logName) return number;
  }
  return 0;
}

}  // namespace qb
