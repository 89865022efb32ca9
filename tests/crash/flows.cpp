#include "crash/flows.h"

#include <filesystem>

#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "logs/register_changes.h"
#include "logs/text_helpers.h"
#include "stock/log_name.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"

namespace qb {

const char* KindName(Kind k) {
  static const char* names[] = {"Add", "In", "Out", "Edit", "Remove"};
  return names[static_cast<int>(k)];
}

std::ostream& operator<<(std::ostream& o, const Op& op) {
  return o << KindName(op.kind) << " item " << op.item << " quantity " << op.quantity << " text of "
           << op.text.size() << " bytes";
}

void RunFlow(const Op& op) {
  WorkRecord = StockRecord{};
  // The picker's line: the item's log name as the register held it before the command.
  std::string logName;
  if (op.kind != Kind::Add) {
    if (!ReadRecord(op.item)) return;
    logName = WorkRecord.LogName.get();
  }
  switch (op.kind) {
    case Kind::Add:
      WorkRecord.Description.set(op.text);
      WorkRecord.Quantity = op.quantity;
      WorkRecord.DateAdded.set(TodayText());
      WorkRecord.LogName.set(NewLogName() + ".LOG");
      StoreNewItem();
      return;
    case Kind::In:
    case Kind::Out:
      MovementEntry.Date = TodayText();
      MovementEntry.Quantity = op.quantity;
      MovementEntry.Remark = op.text;
      StoreMovement(op.item, logName, op.kind == Kind::In ? In : Out);
      return;
    case Kind::Edit:
      StoreDescription(op.item, logName, op.text);
      return;
    case Kind::Remove:
      RemovePickedItem(op.item, logName);
      return;
  }
}

Snapshot Take(const std::string& dir) {
  Snapshot s;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.is_regular_file()) s[e.path().filename().string()] = test::ReadBytes(e.path().string());
  }
  return s;
}

}  // namespace qb
