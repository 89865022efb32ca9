#pragma once
// `journal`: the journal of changes, QUELBX.JNL, printed for a person or a pipe.

#include <string>

namespace qb {

class Output;

// Which entries to print: all of one item (its log name; "" for every item) made on the days
// from `from` to `to` (YYYY-MM-DD, the desk's local date; "" for no bound), both inclusive.
struct JournalFilter {
  std::string item;
  std::string from, to;
};

// Writes the line naming the columns, then each entry of the journal in the data folder that
// `filter` lets through, in the order written, tab-separated as in the file and converted to
// UTF-8. A journal that is missing has no entries. The journal is read without the register
// lock (its lines are only ever appended, each in one write): a line being written is not yet
// whole and is left out. Each line that is no journal line is reported by the journal's path and
// its line number, which makes the companion's exit code ExitProblems; a line cut short at the
// end (by a crash) is skipped. Returns ExitDone, or ExitCannot when the journal cannot be read.
int JournalCommand(const JournalFilter& filter, Output& out);

}  // namespace qb
