#include "booking/booking_service.h"

#include <string>

#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "logs/text_helpers.h"
#include "stock/log_name.h"
#include "stock/register_lock.h"
#include "stock/removal_note.h"
#include "stock/stock_file.h"
#include "stock/stock_record.h"
#include "sys/os.h"
#include "sys/program_dir.h"
#include "sys/reporter.h"

namespace qb {

namespace {

constexpr std::string_view LogFailedText = "Could not access log file";

// A removal at a desk that ended part way (the last item copied into the removed one's place,
// the register not yet cut) leaves the moved item twice, sharing its log. A running desk's
// change must not build on that: booked on the copy, its booking would go with the copy;
// removing either, it would erase the log the other still has; adding, it would put the new
// item behind the copy, where no repair finds the copy any more. So every change first
// finishes such a removal, under its exclusive lock, as the program's start-up does; the
// removal's note tells of it without a read of the register (FinishInterruptedRemoval).

bool FitsInt16(int value) {
  return value >= -32768 && value <= 32767;
}

// Takes back a new record whose log could not be made: the register is cut back to the
// `records` it held, synced. Reports "Error writing database file" when that fails.
void TakeBackNewRecord(std::uint64_t records) {
  const bool cut = StockFile.reopen() &&
                   os().ftruncate(StockFile.fd(), static_cast<off_t>(records * RecordSize)) == 0 &&
                   os().fsync(StockFile.fd()) == 0;
  if (!cut) reporter().error("Error writing database file");
}

}  // namespace

NewItem StartNewItem() {
  return {"", 0, TodayText(), NewLogName() + ".LOG"};
}

bool Book(const Booking& booking, const BookingRule& rule) {
  const ExclusiveLock lock;
  if (!lock || !FinishInterruptedRemoval()) return false;
  if (!ReadPickedRecord(booking.item, booking.logName)) return false;
  const StockRecord before = WorkRecord;
  // The quantity on hand is a signed 16-bit number: a booking that would leave its range is
  // refused rather than wrapped around.
  const BookedMovement m = rule.apply(before.Quantity, booking);
  if (!FitsInt16(m.quantity) || !FitsInt16(m.balance)) {
    reporter().error(QuantityLimitText);
    return false;
  }
  MovementEntry = {static_cast<std::int16_t>(m.quantity), booking.remark, booking.date,
                   static_cast<std::int16_t>(m.balance)};
  // A crafted register can name any file: only real log names are written to.
  if (!IsLogName(before.LogName.view())) {
    reporter().error(LogFailedText);
    return false;
  }
  // The log is made ready for the line before the record changes, so that a log that cannot
  // take it leaves the booking undone.
  LogAppend line(ProgramDir + before.LogName.get(), FormatLogLine(MovementEntry, m.direction));
  if (!line.ready()) {
    reporter().error(LogFailedText);
    return false;
  }
  WorkRecord.Quantity = MovementEntry.Balance;
  // Only a movement the register holds is logged.
  if (!WriteRecord(booking.item)) return false;
  if (!line.append(WorkRecord.Description.view())) {
    // A booking reported as failed is not kept: the old record goes back, synced.
    WorkRecord = before;
    WriteRecord(booking.item);
    reporter().error(LogFailedText);
    return false;
  }
  return true;
}

std::optional<std::uint16_t> StoreNewItem(const NewItem& item) {
  const ExclusiveLock lock;
  if (!lock || !FinishInterruptedRemoval()) return std::nullopt;
  const std::optional<std::uint64_t> count =
      StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
  if (!count) {
    reporter().error("Error reading database file");
    return std::nullopt;
  }
  if (*count > MaxItems) {
    reporter().error(RegisterFullText);
    return std::nullopt;
  }
  // The record count, or 1 in an empty file (record 0 is reserved).
  const auto n = static_cast<std::uint16_t>(*count > 0 ? *count : 1);
  WorkRecord = StockRecord{};
  WorkRecord.Description.set(item.description);
  WorkRecord.Quantity = item.quantity;
  WorkRecord.DateAdded.set(item.dateAdded);
  WorkRecord.LogName.set(item.logName);
  // Two items never share a log name.
  WorkRecord.LogName.set(FreeLogName(item.logName));
  if (!IsLogName(WorkRecord.LogName.view())) {
    reporter().error(LogFailedText);
    return std::nullopt;
  }
  MovementEntry = {item.quantity, item.description, item.dateAdded, item.quantity};
  LogAppend line(ProgramDir + WorkRecord.LogName.get(),
                 FormatLogLine(MovementEntry, Direction::In));
  if (!line.ready()) {
    reporter().error(LogFailedText);
    return std::nullopt;
  }
  // Only a stored item gets a log: a log line for a record that is not there would claim stock
  // the register does not hold.
  if (!WriteRecord(n)) return std::nullopt;
  if (!line.append(WorkRecord.Description.view())) {
    // No item is kept without its log.
    TakeBackNewRecord(*count);
    reporter().error(LogFailedText);
    return std::nullopt;
  }
  return n;
}

bool StoreDescription(std::uint16_t n, std::string_view logName, std::string_view description) {
  const ExclusiveLock lock;
  if (!lock || !FinishInterruptedRemoval()) return false;
  if (!ReadPickedRecord(n, logName)) return false;
  WorkRecord.Description.set(description);
  return WriteRecord(n);
}

bool RemovePickedItem(std::uint16_t n, std::string_view logName) {
  const ExclusiveLock lock;
  if (!lock || !FinishInterruptedRemoval()) return false;
  if (!ReadPickedRecord(n, logName)) return false;
  const std::optional<std::uint64_t> before = StockFile.recordCount();
  RemoveRecord(n);
  const std::optional<std::uint64_t> after =
      StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
  return before && after && *after < *before;
}

}  // namespace qb
