#pragma once
// `count FILE.csv`: counts from a file, each booked as the count command of the program books
// one; and the same path for movements In, by which a count is timed beside as many Ins.

#include <string>

namespace qb {

class Output;

// What each row of the file books.
enum class FileBooking {
  // The row's "counted" column is the quantity counted: booked by SetToCount, the difference from
  // the quantity on the disk at that moment, with the remark CountRemark makes, journalled Count.
  Count,
  // The row's "quantity" column is a quantity In: booked by AddOrSubtract with the row's remark,
  // journalled In.
  In,
};

// Reads `file` ("-": standard input) whole, checks every row (CountRowReader) and matches it with
// the register's items under the exclusive lock (MatchCountRows), before anything is booked: when
// any row is refused, each refusal is named on standard error with its row number (the first
// hundred; then how many more) and nothing is booked (ExitProblems). Otherwise books the rows one
// by one in file order, each under an exclusive lock of its own through the booking service
// (Book), so that the desks go on working meanwhile, and says on `out` how many were booked.
//
// An item is found by its log name at each booking, wherever another desk's removal has moved
// it. An item that another desk removed after the check, or whose difference from the quantity on
// hand then no log line can show (beyond -32768..32767), is named by its row and not booked, and
// the rows after it are booked (ExitProblems). A booking that fails (the lock not had, the log,
// the register or the journal failing) stops the work there: the rows booked stay booked, and the
// rows not booked are named (ExitCannot). A count booked twice books nothing the second time but
// its line, so a file stopped part way can be given again whole.
int BookFileCommand(const std::string& file, FileBooking booking, Output& out);

// `count FILE.csv`: BookFileCommand with FileBooking::Count.
int CountCommand(const std::string& file, Output& out);

}  // namespace qb
