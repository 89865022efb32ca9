#pragma once
// `list`: the sorted item list, one item a line, for pipes and grep.

namespace qb {

class Output;

// Writes the item list as the item picker builds it, in its order, each line without the blanks
// at its end and converted to UTF-8: description, quantity, item number. An empty register gives
// no line. Returns ExitDone, or ExitCannot when the register cannot be used; a register read only
// in part is reported, which makes the companion's exit code ExitProblems.
int ListCommand(Output& out);

}  // namespace qb
