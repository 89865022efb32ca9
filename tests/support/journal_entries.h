#pragma once
// The journal as a test reads it back: its entries, in order.

#include <string>
#include <vector>

#include "journal/journal_file.h"

namespace qb::test {

// The entries of the journal at `path` in the order of its lines (ReadJournal: lines that are no
// journal lines passed over); none when it cannot be read.
inline std::vector<JournalEntry> JournalEntries(const std::string& path) {
  std::vector<JournalEntry> entries;
  ReadJournal(path, [&](const JournalEntry& e) { entries.push_back(e); });
  return entries;
}

}  // namespace qb::test
