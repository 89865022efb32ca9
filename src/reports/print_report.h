#pragma once
// Prints a report through the print spooler, as Print Log prints a log.

#include <string>
#include <string_view>
#include <vector>

namespace qb {

// Sends each of `lines` followed by CR LF, then a closing form feed (12), to spooler(), showing
// its progress as "Printing " + `what` (LongWork). No spooler on the PATH gives "No print
// spooler (lp) was found. Could not print " + `what`; a failed start, write or job gives "Could
// not print " + `what`, and no form feed follows a failure. Given up by the user or stopped
// because the program must end, the job ends unprinted and nothing is reported. True when it
// was printed.
bool PrintReport(std::string_view what, const std::vector<std::string>& lines);

}  // namespace qb
