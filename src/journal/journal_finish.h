#pragma once
// Finishing the journal line of a change that a desk left part way: the change noted its line and
// where in the journal it goes before it began (a removal, in its note), so that whoever finishes
// the change makes sure the journal holds that line exactly once, whether the desk stopped
// before its write, during it, or after it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "journal/journal_line.h"

namespace qb {

// Under the caller's exclusive register lock: makes the journal at `path` hold `line` (without its
// line end) as a desk that prepared it at size `at` (JournalAppend::at) wrote it, and syncs it.
// What follows `at` decides: the line as that desk wrote it is left; nothing, or the start of
// those bytes (a write cut short, a stretch zeroed by a power cut), is cut back to `at` and the
// line written whole there; anything else (lines a copy wrote meanwhile) is searched for the line,
// and the line appended as any line is when it is not there. False when the journal cannot be
// opened, read or written (nothing is reported); it is then as it was, as far as the disk lets.
bool FinishJournalLine(const std::string& path, std::uint64_t at, std::string_view line);

// The journal line of a change at this desk now (os(): its local time, login and host) of
// `entry`'s other fields.
std::string JournalLineAtThisDesk(JournalEntry entry);

}  // namespace qb
