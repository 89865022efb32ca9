#pragma once
// The progress of a stocktake, kept beside the register in QUELBX.STK (a side table,
// side_table.h): one line for each item counted in the stocktake, keyed by its log name, with
// when the stocktake began and when the item was counted, both in ISO 8601 with the desk's
// offset. The stocktake on record is the one of the latest beginning in the file; lines of an
// earlier one are stale and go when the first count of a new stocktake rewrites the file, which
// each later count appends a line to (stocktake_notes.h). A stocktake is on record from its
// first count until it is finished, when the file is erased. Reads take the shared register
// lock; a change is made under the caller's exclusive lock.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "side_files/side_table.h"
#include "stock/removed_item_lines.h"  // StocktakeFileName: a removal drops its item's line

namespace qb {

// ProgramDir + StocktakeFileName.
std::string StocktakeFilePath();
// The columns of QUELBX.STK ("log name", "began", "counted"), and what makes a line readable: a
// log name (IsLogName) and two times that IsoSeconds reads.
SideTableSchema StocktakeSchema();

struct StocktakeProgress {
  std::string began;                        // ISO 8601; "" when no stocktake is on record
  std::unordered_set<std::string> counted;  // the log names counted since it began
};

// The stocktake that `table` holds: the latest beginning among its readable lines, and the
// items counted in it.
StocktakeProgress ProgressIn(const SideTable& table);

// The stocktake on record, read under the shared lock. A damaged line is left out (and reported
// with its path and line when `reportProblems`); nothing when the file cannot be read
// (reported).
std::optional<StocktakeProgress> ReadStocktakeProgress(bool reportProblems);

// Adds to `progress` every item that the journal at `journalPath` has a Count of at or after the
// stocktake's beginning: a count booked by the Count command, by another desk or by the
// companion command counts as counted too. A journal that cannot be read adds nothing.
void AddJournalCounts(StocktakeProgress& progress, const std::string& journalPath);

// Under the caller's exclusive lock: notes `logName` as counted at `when` in the stocktake that
// began at `began`, as StocktakeNotes::note does (a line appended to the file holding that
// stocktake; the file rewritten whole, the lines of stocktakes that began earlier dropped and
// every other line kept as it is, when it holds an earlier one), reading the file whole first.
// A walk keeps one StocktakeNotes instead, so that each count reads only what is new. Returns
// the progress the file now holds (with counts noted meanwhile at other desks); nothing,
// reported, when the file cannot be read or written.
std::optional<StocktakeProgress> NoteCountedLocked(const std::string& began,
                                                   std::string_view logName,
                                                   const std::string& when);

// Under the caller's exclusive lock: ends the stocktake on record by erasing the file (a missing
// file is fine). False, reported ("Could not write " + path), when it cannot be erased.
bool EndStocktakeLocked();

}  // namespace qb
