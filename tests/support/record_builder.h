#pragma once
// Register records and whole register files for tests, built from the record type itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stock/stock_record.h"

namespace qb::test {

StockRecord MakeRecord(std::string_view logName, std::string_view description,
                       std::int16_t quantity, std::string_view date = "05/03/2024");
// The record's 770 bytes as they stand in the file.
std::string RecordBytes(const StockRecord& r);
// Record `n` (0 is the file's first) of the register bytes `fileBytes`.
StockRecord RecordAt(std::string_view fileBytes, std::size_t n);
// A register file: record 0 zero-filled, then `items`, then `tail` (e.g. a cut record).
std::string RegisterBytes(const std::vector<StockRecord>& items, std::string_view tail = {});

}  // namespace qb::test
