#pragma once
// `report`: the stock list, the movements over a period or the consumption by month, as CSV or
// JSON, from the program's own report engine.

#include "tool/tool_options.h"

namespace qb {

class Output;

// Writes the report that `o` names (o.report; o.from and o.to as YYYY-MM-DD, both empty for the
// consumption's default of the last twelve months) to `out` as CSV with a header row, or with
// o.json as one JSON object. What the report skipped (lines that are not movement lines, logs
// that could not be read) is said on standard error. Returns ExitDone, ExitProblems when
// something was skipped, or ExitCannot when the register cannot be used or the work was stopped.
int ReportCommand(const ToolOptions& o, Output& out);

}  // namespace qb
