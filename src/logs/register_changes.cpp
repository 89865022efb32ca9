#include "logs/register_changes.h"

#include <string>

#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "logs/text_helpers.h"
#include "stock/log_name.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/reporter.h"

namespace qb {

namespace {

// A removal at a desk that ended part way (the last item copied into the removed one's place,
// the register not yet cut) leaves the moved item twice, sharing its log. A running desk's
// change must not build on that: booked on the copy, its booking would go with the copy;
// removing either, it would erase the log the other still has; adding, it would put the new
// item behind the copy, where no repair finds the copy any more. So every change first
// finishes such a removal, under its exclusive lock, as the program's start-up does.
void FinishInterruptedRemove() {
  if (StockFile.reopen()) RepairInterruptedRemove();
}

}  // namespace

void StartNewItem() {
  WorkRecord.Description.set("");
  WorkRecord.Quantity = 0;
  WorkRecord.DateAdded.set(TodayText());
  WorkRecord.LogName.set(NewLogName() + ".LOG");
}

bool StoreNewItem() {
  const ExclusiveLock lock;
  if (!lock) return false;
  FinishInterruptedRemove();
  const std::optional<std::uint64_t> count =
      StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
  if (!count) {
    reporter().error("Error reading database file");
    return false;
  }
  if (*count > MaxItems) {
    reporter().error(RegisterFullText);
    return false;
  }
  // The record count, or 1 in an empty file (record 0 is reserved).
  CurrentItem = static_cast<std::uint16_t>(*count > 0 ? *count : 1);
  // Two items never share a log name.
  WorkRecord.LogName.set(FreeLogName(WorkRecord.LogName.get()));
  // Only a stored item gets a log: a log line for a record that is not there would claim
  // stock the register does not hold.
  if (!WriteRecord(CurrentItem)) return false;
  MovementEntry.Remark = WorkRecord.Description.get();
  MovementEntry.Quantity = WorkRecord.Quantity;
  MovementEntry.Date = WorkRecord.DateAdded.get();
  MovementEntry.Balance = WorkRecord.Quantity;
  AppendMovement(CurrentItem, In);
  return true;
}

bool StoreMovement(std::uint16_t n, std::string_view logName, int direction) {
  const ExclusiveLock lock;
  if (!lock) return false;
  FinishInterruptedRemove();
  if (!ReadPickedRecord(n, logName)) return false;
  // The quantity on hand is a signed 16-bit number: a movement that would leave its range
  // is refused rather than wrapped around.
  const int onHand = WorkRecord.Quantity;
  const int quantity = MovementEntry.Quantity;
  const int result = direction == In ? onHand + quantity : onHand - quantity;
  if (result < -32768 || result > 32767) {
    reporter().error("Quantity on hand would pass the limit of -32768 to 32767. Record discarded.");
    return false;
  }
  WorkRecord.Quantity = static_cast<std::int16_t>(result);
  MovementEntry.Balance = WorkRecord.Quantity;
  // Only a movement the register holds is logged.
  if (!WriteRecord(n)) return false;
  AppendMovement(n, direction);
  return true;
}

bool StoreDescription(std::uint16_t n, std::string_view logName, std::string_view description) {
  const ExclusiveLock lock;
  if (!lock) return false;
  FinishInterruptedRemove();
  if (!ReadPickedRecord(n, logName)) return false;
  WorkRecord.Description.set(description);
  return WriteRecord(n);
}

bool RemovePickedItem(std::uint16_t n, std::string_view logName) {
  const ExclusiveLock lock;
  if (!lock) return false;
  FinishInterruptedRemove();
  if (!ReadPickedRecord(n, logName)) return false;
  const std::optional<std::uint64_t> before = StockFile.recordCount();
  RemoveRecord(n);
  const std::optional<std::uint64_t> after =
      StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
  return before && after && *after < *before;
}

}  // namespace qb
