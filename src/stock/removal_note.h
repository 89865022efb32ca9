#pragma once
// The note a removal keeps beside the register while it works, QUELBX.RMV, and the finishing of a
// removal that a desk left part way. A removal moves the register's last record into the removed
// item's place and then shortens the file: a desk stopped in between (killed, or the power gone)
// leaves the moved item twice, or, when the file system wrote the shortened file's zeroed tail
// before its new size, once whole and once torn. Whoever changes the register next reads the note
// (one small file, whatever the register's size) and finishes that removal, rather than reading
// every record to find one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "stock/stock_record.h"

namespace qb {

inline constexpr std::string_view RemovalNoteName = "QUELBX.RMV";

// The journal's line of a removal (journal/journal_file.h) and the journal's size when it was made
// ready, where the line goes.
struct RemovalJournal {
  std::uint64_t at = 0;
  std::string line;  // without its line end; never a CR or LF in it
  friend bool operator==(const RemovalJournal&, const RemovalJournal&) = default;
};

// What a removal is about to do.
struct RemovalNote {
  std::uint64_t records = 0;         // the register's record count before the removal
  std::uint16_t item = 0;            // the item removed, 1 to records - 1
  StockRecord removed{};             // its record
  std::optional<StockRecord> moved;  // the last record, moved into its place; none when the
                                     // item is the last record
  // Its journal line; none in a note that a removal without one wrote (a copy of the program
  // that kept no journal).
  std::optional<RemovalJournal> journal = {};
};

// The note as its file holds it: a first line naming the columns, then one line of the record
// count, the item number, the removed item's log name (empty when it is no log name), the two
// records as hexadecimal digits (the moved one empty when none) and, with a journal line, the
// journal's size, fields separated by a tab; then the journal line itself on a line of its own;
// each line ended by CR LF. A note without a journal line has neither the last column nor the
// last line, as copies that kept no journal wrote it.
std::string RemovalNoteText(const RemovalNote& note);
// The note that `text` holds; nothing when it is not a whole note (a note cut short by a crash
// while it was written is no note: the register is changed only once its note is on the disk).
std::optional<RemovalNote> ParseRemovalNote(std::string_view text);

// The note's path: ProgramDir + RemovalNoteName, beside the register and its logs.
std::string RemovalNotePath();

// Writes `note` as the note at `path` (RemovalNotePath()), syncs it and its folder: true once it
// is on the disk. Never follows a symbolic link, and refuses anything but a regular file; false
// with errno otherwise (a part of it may then be there: a damaged note, which is no note).
bool WriteRemovalNote(const std::string& path, const RemovalNote& note);
// The whole note at RemovalNotePath(); nothing when there is none, or none that can be read
// whole (a damaged one, a link, anything but a regular file).
std::optional<RemovalNote> ReadRemovalNote();
// Erases the note at `path` and syncs its folder; true also when there was none.
bool ClearRemovalNote(const std::string& path);

// Finishes the removal that the note records, if there is one, on the open StockFile: under the
// exclusive register lock, which the caller holds (every change takes it first, then calls this).
// Checks what the register holds against the note and completes exactly what is missing (the
// move, the shortening, the log's erasure, the journal's line: the one the note holds, which the
// desk that began the removal wrote before it changed the register, is made sure of, so the
// journal has it once whatever moment the desk stopped at; a note without one has a line made at
// this desk; and the item's lines in QUELBX.ITM and QUELBX.STK), so it may run any number of times
// and the removal is finished once, by whoever comes first; then clears the note. A journal that
// cannot take the line leaves the note for the next try (reported: "Could not access journal file";
// false), as every change refuses without its line. Without a note it costs one failed open. A note
// that no longer fits the register (a copy that does not know the note changed it meanwhile) is
// cleared, the register left as it is; a note cut short is cleared too, as its removal never began.
// A log is erased only when no record names it. Returns false after reporting "Error reading
// database file" or "Error writing database file" when the note or the register could not be read
// or written: the removal is then left as it was, note and all, for the next try, and the caller's
// change must not go on. A log that cannot be erased is reported with "Error deleting log file"
// (the removal is done all the same: true). Does not look for removals left by copies that keep no
// note: that is the start-up's full check (RepairInterruptedRemove).
bool FinishInterruptedRemoval();

}  // namespace qb
