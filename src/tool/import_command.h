#pragma once
// `import FILE.csv`: the items of a CSV file added to the register as Add adds them.

#include <string>

namespace qb {

class Output;

// Reads `file` ("-": standard input) as a stream, row by row (ImportRowReader), before it
// touches the register: when any row is refused, each refusal is named on standard error with
// its row number (the first hundred; then how many more) and nothing is added (ExitProblems); so
// too when the items would pass the 65535 that item numbers reach. Otherwise adds the items in
// file order under the exclusive register lock (AddItems), with the levels that rows give in
// QUELBX.ITM (keyed by each new item's log name), and a journal line for each item ("Import") and
// for each item's levels ("Levels", as the levels command writes one); and says on `out` what
// was added.
// ExitCannot when the file or the register cannot be used, or a step fails part way: the
// register and its logs are then as they were before.
int ImportCommand(const std::string& file, Output& out);

}  // namespace qb
