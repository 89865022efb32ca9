#pragma once
// `export`: the register, or every movement of every log, as CSV or JSON.

namespace qb {

class Output;

// Writes the items (or, with `movements`, every movement line of every item's log) to `out` as
// CSV with a header row, or with `json` as one JSON array of objects. An item's row holds its
// levels from QUELBX.ITM and the time of its last count from the journal QUELBX.JNL (read once
// for all items), each blank (null) where there is none. A log that cannot be read, lines of a
// log that are not movement lines, damaged lines of QUELBX.ITM and a journal or QUELBX.ITM that
// cannot be read are named on standard error and skipped.
// Returns ExitDone, ExitProblems when something was skipped, or ExitCannot when the register
// cannot be used.
int ExportCommand(bool movements, bool json, Output& out);

}  // namespace qb
