// Books the rows of a CSV file on the register in a folder by the path that `quelbrix-tool count`
// takes (the same reading, checking, matching and one locked booking per row through Book), with
// each row's quantity booked In (AddOrSubtract) instead of as a count (SetToCount): the peer that
// bench/count_vs_in.sh times the count beside.
//   book_file DIR FILE.csv     (FILE.csv: the columns log_name or description, quantity, remark)

#include <cstdio>
#include <string>

#include "sys/program_dir.h"
#include "tool/count_command.h"
#include "tool/text_output.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: book_file DIR FILE.csv\n");
    return 2;
  }
  std::string dir = argv[1];
  if (!dir.ends_with('/')) dir += '/';
  qb::ProgramDir = dir;
  qb::Output out(1);
  const int code = qb::BookFileCommand(argv[2], qb::FileBooking::In, out);
  return out.flush() ? code : 3;
}
