#pragma once
// Many new items added to the register at once, for import: each stored as Add stores a new item
// (the next number, a fresh log name, its log with the header and the first line), and all of
// them or none.

#include <cstdint>
#include <vector>

#include "tool/import_rows.h"

namespace qb {

class LongWork;

// Under the caller's exclusive register lock, with StockFile open for reading and writing: makes
// every item's log, then syncs their file system once (all the logs and their folder entries
// reach the disk together), and only then writes the records behind the register's last one
// and syncs the register, which makes the items count. A crash before the register's sync costs
// the register nothing (the new logs may stay behind, which `check` names as belonging to no
// item); one during it leaves whole items, each with its log. `work` is advanced for each log
// made. Sets `first` to the number of the first item added. False after reporting the failure
// through reporter(): the register, and the folder's logs, are then as they were before (the new
// logs erased, the register cut back to its length and its last bytes as they were).
bool AddItems(const std::vector<ImportItem>& items, std::uint64_t& first, LongWork& work);

}  // namespace qb
