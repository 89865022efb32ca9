#include "stock/removed_item_lines.h"

#include <optional>
#include <string>

#include "side_files/side_table.h"
#include "stock/item_levels.h"
#include "sys/program_dir.h"

namespace qb {
namespace {

// Drops the lines keyed `key` from the table at `path`, read with only its key column known: the
// stocktake's other columns are kept as they are, unread, and a line with the key goes whatever
// else it holds.
bool DropKeyedLine(const std::string& path, std::string_view key) {
  SideTableSchema keyOnly;
  keyOnly.columns = {"log name"};
  std::optional<SideTable> table = ReadSideTable(path, keyOnly);
  if (!table) return false;
  if (!table->erase(key)) return true;  // no line of the item: the file stays as it is
  return WriteSideTable(*table);
}

}  // namespace

bool DropRemovedItemLinesLocked(std::string_view logName) {
  const bool levels = StoreLevelsLocked(logName, {});
  const bool stocktake = DropKeyedLine(ProgramDir + std::string(StocktakeFileName), logName);
  return levels && stocktake;
}

}  // namespace qb
