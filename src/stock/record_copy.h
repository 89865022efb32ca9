#pragma once
// How one register record stands to another: the same bytes, or the same bytes but for a stretch
// that a power cut zeroed.

#include "stock/stock_record.h"

namespace qb {

enum class RecordCopy {
  None,   // other bytes
  Exact,  // byte for byte equal
  // Equal but for one stretch where the copy holds only zero bytes and the original does not:
  // what a removal's last record turns into when the file system wrote the zeroed tail of the
  // shortened file before its new size, and the power went in between.
  Torn,
};

// How `copy` stands to `original`.
RecordCopy CompareRecords(const StockRecord& copy, const StockRecord& original);

// True when every byte of `r` is zero.
bool IsZeroRecord(const StockRecord& r);

// True when each byte of `r` equals the byte of `a` or of `b` at its place: what a record being
// overwritten with `b` can hold after a power cut while it held `a`.
bool IsMixOf(const StockRecord& r, const StockRecord& a, const StockRecord& b);

}  // namespace qb
