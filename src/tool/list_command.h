#pragma once
// `list`: the sorted item list, one item a line, for pipes and grep.

namespace qb {

class Output;

// Writes the item list as the item picker builds it, in its order, each line without the blanks
// at its end and converted to UTF-8: description, quantity, item number. An empty register gives
// no line. Returns ExitDone, ExitProblems when the register could be read only in part, or
// ExitCannot when it cannot be used.
int ListCommand(Output& out);

}  // namespace qb
