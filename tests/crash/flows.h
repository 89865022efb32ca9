#pragma once
// The operations that change the register and the logs (Add, In, Out, Edit, Remove), run as the
// command flows run them once their dialogs have been answered, and the folder's files as bytes:
// for the tests that cut the process or the power at their write points.

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

namespace qb {

enum class Kind { Add, In, Out, Edit, Remove };
const char* KindName(Kind k);

struct Op {
  Kind kind = Kind::Add;
  std::uint16_t item = 0;
  std::string text;  // description (Add, Edit) or remark (In, Out)
  std::int16_t quantity = 0;
  std::uint64_t clock = 0;  // seeds the new log name of an Add
};

std::ostream& operator<<(std::ostream& o, const Op& op);

// The steps of the command flows after their dialogs, on the open StockFile under ProgramDir:
// each item is taken as the picker's line listed it (its log name read just before), and the
// change is the one call of the booking service that the command makes with what its dialog
// returned. Failures are reported through reporter().
void RunFlow(const Op& op);

// The files of a folder (not its sub-folders): file name -> bytes.
using Snapshot = std::map<std::string, std::string>;
Snapshot Take(const std::string& dir);

}  // namespace qb
