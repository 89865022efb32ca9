#include "crash/flows.h"

#include <filesystem>
#include <optional>

#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "logs/text_helpers.h"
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
  switch (op.kind) {
    case Kind::Add: {
      const auto count = StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
      if (!count) return;
      CurrentItem = static_cast<std::uint16_t>(*count > 0 ? *count : 1);
      WorkRecord.Description.set(op.text);
      WorkRecord.Quantity = op.quantity;
      WorkRecord.DateAdded.set(TodayText());
      WorkRecord.LogName.set(NewLogName() + ".LOG");
      if (!WriteRecord(CurrentItem)) return;
      MovementEntry.Remark = WorkRecord.Description.get();
      MovementEntry.Quantity = WorkRecord.Quantity;
      MovementEntry.Date = WorkRecord.DateAdded.get();
      MovementEntry.Balance = WorkRecord.Quantity;
      AppendMovement(CurrentItem, In);
      return;
    }
    case Kind::In:
    case Kind::Out: {
      const int direction = op.kind == Kind::In ? In : Out;
      MovementEntry.Date = TodayText();
      if (!ReadRecord(op.item)) return;
      MovementEntry.Quantity = op.quantity;
      MovementEntry.Remark = op.text;
      const int onHand = WorkRecord.Quantity;
      const int result = direction == In ? onHand + op.quantity : onHand - op.quantity;
      if (result < -32768 || result > 32767) return;
      WorkRecord.Quantity = static_cast<std::int16_t>(result);
      MovementEntry.Balance = WorkRecord.Quantity;
      if (!WriteRecord(op.item)) return;
      AppendMovement(op.item, direction);
      return;
    }
    case Kind::Edit:
      if (!ReadRecord(op.item)) return;
      WorkRecord.Description.set(op.text);
      WriteRecord(op.item);
      return;
    case Kind::Remove:
      if (!ReadRecord(op.item)) return;  // the confirmation's read
      RemoveRecord(op.item);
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
