#pragma once
// The lines of the side files that go with an item and go with it when it is removed: its levels
// in QUELBX.ITM and its count in the stocktake's progress, QUELBX.STK. Both are keyed by the
// item's log name, which no item has once it is removed, so a line left behind would be an orphan
// for the check to report.

#include <string_view>

namespace qb {

// The stocktake's progress file. Its columns and what its lines mean belong to the stocktake
// (stocktake/stocktake_progress.h); its name is here because a removal, below the stocktake,
// drops the removed item's line from it.
inline constexpr std::string_view StocktakeFileName = "QUELBX.STK";

// Under the caller's exclusive lock, at the step of a removal that follows the register's change:
// drops the line of `logName` from QUELBX.ITM and from QUELBX.STK, each file rewritten whole
// (temporary file, sync, rename) only when it holds a line of that log name, every other line and
// every column kept as it is. A file that cannot be read or rewritten is reported with its own
// message and left as it was, costing neither the removal nor the other file: false then.
bool DropRemovedItemLinesLocked(std::string_view logName);

}  // namespace qb
