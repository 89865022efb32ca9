#pragma once
// Many new items added to the register at once, for import: each stored as Add stores a new item
// (the next number, a fresh log name, its log with the header and the first line), all of them
// or none. The logs are made first, without the register lock (a fresh name is taken only when no
// file has it, so no desk's log is touched), and synced together; then, under the exclusive lock,
// the records are written behind the register's last one and the register synced, which makes the
// items count. So the desks wait only for the records' write; a crash before the register's sync
// costs the register nothing (the new logs may stay behind, which `check` names as belonging to
// no item), and one during it leaves whole items, each with its log.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tool/import_rows.h"

namespace qb {

class LongWork;

// Makes the log of every item in ProgramDir, dated `date` (DD/MM/YYYY), and syncs their file
// system once; `names` gets their names, in item order. `work` is advanced for each log made.
// False after reporting the failure through reporter(): the logs made are erased again.
bool MakeItemLogs(const std::vector<ImportItem>& items, const std::string& date,
                  std::vector<std::string>& names, LongWork& work);

// Erases the logs `names` of ProgramDir (an import that cannot go on), then syncs the folder.
void EraseItemLogs(const std::vector<std::string>& names);

// Under the caller's exclusive register lock, with StockFile open for reading and writing:
// writes the records of the items, whose logs are `names`, from the register's record count on
// (1 in an empty file), dated `date`, and syncs the register. Sets `first` to the number of the
// first item. Then runs `keep` (when given; it reports its own failure), and when that gives false,
// takes the records back. False after reporting the failure: the register is then as it was (cut
// back to its length, and the bytes of a partial record at its end written back).
bool WriteItemRecords(const std::vector<ImportItem>& items, const std::string& date,
                      const std::vector<std::string>& names, std::uint64_t& first,
                      const std::function<bool()>& keep = {});

}  // namespace qb
