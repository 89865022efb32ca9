#pragma once
// `import FILE.csv`: the items of a CSV file added to the register as Add adds them.

#include <string>

namespace qb {

class Output;

// Reads `file` ("-": standard input) and checks every row first (ReadImportRows): when any row
// is refused, each refusal is named on standard error with its row number and nothing is added
// (ExitProblems); so too when the items would pass the 65535 that item numbers reach. Otherwise
// adds the items in file order, each exactly as Add stores a new item (StoreNewItem: the next
// number, a fresh log name, its log with the first line), and says on `out` what was added.
// ExitCannot when the file or the register cannot be used, or a step fails part way (the items
// before it stay added).
int ImportCommand(const std::string& file, Output& out);

}  // namespace qb
