/*
 * Converts between records and raw file bytes by copying the record's memory as it stands.
 */
#include "support/record_builder.h"

#include <cstring>
#include <stdexcept>

namespace qb::test {

StockRecord MakeRecord(std::string_view logName, std::string_view description,
                       std::int16_t quantity, std::string_view date) {
  // Value-initialised, so fields not set below do not hold leftover memory.
  StockRecord r{};
  r.LogName.set(logName);
  r.Description.set(description);
  r.Quantity = quantity;
  r.DateAdded.set(date);
  return r;
}

std::string RecordBytes(const StockRecord& r) {
  return {reinterpret_cast<const char*>(&r), sizeof r};
}

StockRecord RecordAt(std::string_view fileBytes, std::size_t n) {
  // Record n must fit whole: with three 770-byte records and a 4-byte tail, n = 2 needs 2310 of
  // 2314 bytes, while n = 3 needs 3080 and throws.
  if ((n + 1) * RecordSize > fileBytes.size())
    throw std::out_of_range("no record " + std::to_string(n) + " in " +
                            std::to_string(fileBytes.size()) + " bytes");
  StockRecord r{};
  std::memcpy(&r, fileBytes.data() + n * RecordSize, RecordSize);
  return r;
}

std::string RegisterBytes(const std::vector<StockRecord>& items, std::string_view tail) {
  // Because of this blank record, items[0] is read back as record 1.
  std::string bytes(RecordSize, '\0');
  for (const StockRecord& r : items) bytes += RecordBytes(r);
  bytes += tail;
  return bytes;
}

}  // namespace qb::test
