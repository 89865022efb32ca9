#include "stock/record_copy.h"

#include <cstddef>
#include <cstring>

namespace qb {

namespace {

const unsigned char* BytesOf(const StockRecord& r) {
  return reinterpret_cast<const unsigned char*>(&r);
}

}  // namespace

RecordCopy CompareRecords(const StockRecord& copy, const StockRecord& original) {
  const unsigned char* c = BytesOf(copy);
  const unsigned char* o = BytesOf(original);
  std::size_t first = 0;
  while (first < RecordSize && c[first] == o[first]) ++first;
  if (first == RecordSize) return RecordCopy::Exact;
  if (c[first] != 0) return RecordCopy::None;
  // The zeroed stretch runs from the first difference to the copy's next non-zero byte; from
  // there on every byte must be the original's (a later difference would be a second stretch).
  std::size_t end = first;
  while (end < RecordSize && c[end] == 0) ++end;
  return std::memcmp(c + end, o + end, RecordSize - end) == 0 ? RecordCopy::Torn : RecordCopy::None;
}

bool IsZeroRecord(const StockRecord& r) {
  const unsigned char* b = BytesOf(r);
  for (std::size_t i = 0; i < RecordSize; ++i)
    if (b[i] != 0) return false;
  return true;
}

bool IsMixOf(const StockRecord& r, const StockRecord& a, const StockRecord& b) {
  const unsigned char* x = BytesOf(r);
  const unsigned char* pa = BytesOf(a);
  const unsigned char* pb = BytesOf(b);
  for (std::size_t i = 0; i < RecordSize; ++i)
    if (x[i] != pa[i] && x[i] != pb[i]) return false;
  return true;
}

}  // namespace qb
