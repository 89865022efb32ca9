#include "stock/record_copy.h"

#include <cstddef>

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
  std::size_t last = RecordSize - 1;
  while (c[last] == o[last]) --last;
  // Inside the stretch from the first to the last difference the copy holds zeros only: bytes the
  // original has as zero there too belong to the stretch as well.
  for (std::size_t i = first; i <= last; ++i)
    if (c[i] != 0) return RecordCopy::None;
  return RecordCopy::Torn;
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
