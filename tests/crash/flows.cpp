#include "crash/flows.h"

#include <filesystem>

#include "booking/booking_service.h"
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
  // The pick: the item's line as the picker listed it, with its log name read then.
  std::string logName;
  if (op.kind != Kind::Add) {
    if (!ReadRecord(op.item)) return;
    logName = WorkRecord.LogName.get();
  }
  // What the dialog asked for, then the booking service's one call, as the command makes it.
  switch (op.kind) {
    case Kind::Add: {
      NewItem item = StartNewItem();
      item.description = op.text;
      item.quantity = op.quantity;
      StoreNewItem(item);
      return;
    }
    case Kind::In:
    case Kind::Out: {
      const Direction direction = op.kind == Kind::In ? Direction::In : Direction::Out;
      Book({op.item, logName, direction, op.quantity, op.text, TodayText()}, AddOrSubtract());
      return;
    }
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
