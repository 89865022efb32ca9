#pragma once
// Reading the register and its folder for the companion's commands, with StockFile open.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stock/stock_record.h"
#include "tool/register_check.h"

namespace qb {

// Calls `visit` with the number and the bytes of every whole record from 1 on, in file order,
// reading StockFile in chunks. Also gives the file's size. False after reporting "Error reading
// database file" when a read fails; the records before the failure have been visited.
bool ForEachRecord(const std::function<void(std::uint64_t, const StockRecord&)>& visit,
                   std::uint64_t& size);

// The facts of StockFile for the check rules. False after a failed read (reported).
bool ScanRegister(RegisterFacts& facts);

// The facts of the log at `path`: opened as the program opens logs (a regular file, not through
// a link), read by the program's line rules up to its end or its first `limit` bytes, the balance
// of its last movement line kept.
LogFacts ReadLogFacts(const std::string& path, std::uint64_t limit = UINT64_MAX);

}  // namespace qb
