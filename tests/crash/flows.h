#pragma once
// The commands that change the register and the logs (Add, In, Out, Edit, Remove, Correct, Count
// and a stocktake's count), run through their own flows with their dialogs answered, and the
// folder's files as bytes: for the tests that cut the process or the power at their write points.

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

namespace qb {

enum class Kind { Add, In, Out, Edit, Remove, Correct, Count, Stocktake };
const char* KindName(Kind k);

struct Op {
  Kind kind = Kind::Add;
  std::uint16_t item = 0;
  std::string text;           // description (Add, Edit) or remark (In, Out, Count, Stocktake)
  std::int16_t quantity = 0;  // for Correct: which of the newest three lines open to correction
  std::uint64_t clock = 0;    // seeds the new log name of an Add
};

std::ostream& operator<<(std::ostream& o, const Op& op);

// Runs the command's own flow (AddItem, RecordMovement, EditItem, RemoveItem, CorrectBooking,
// CountItem, RunStocktake) on the open StockFile under ProgramDir, with the dialogs answered from
// `op`: the item picked as the picker's line listed it (its log name read then), the text and
// quantity entered, the line chosen, Yes to the confirmation; a stocktake goes on with the one on
// record, counts the first item it shows (not `op.item`) and stops. True when the flow made its
// change; failures are reported through reporter().
bool RunFlow(const Op& op);

// The files of a folder (not its sub-folders): file name -> bytes; an empty booking note, which
// is no note, is left out.
using Snapshot = std::map<std::string, std::string>;
Snapshot Take(const std::string& dir);

}  // namespace qb
