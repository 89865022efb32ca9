#include "booking/booking_service.h"

#include <string>
#include <utility>

#include "booking/booking_note.h"
#include "journal/journal_file.h"
#include "journal/journal_finish.h"
#include "journal/journal_line.h"
#include "logs/log_corrections.h"
#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "logs/text_helpers.h"
#include "stock/log_name.h"
#include "stock/register_lock.h"
#include "stock/removal_note.h"
#include "stock/removed_item_lines.h"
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

// Every change first finishes what a desk left part way: a removal, then a booking, each told of
// by its note.
bool FinishInterrupted() {
  return FinishInterruptedRemoval() && FinishInterruptedBooking();
}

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

// The journal's line for a change of `item` (its log name and description as the change leaves
// them), made now at this desk.
std::string JournalLine(std::string_view operation, const StockRecord& item,
                        std::optional<int> before, std::optional<int> after,
                        std::string_view remark) {
  JournalEntry e;
  e.operation = operation;
  e.logName = item.LogName.get();
  e.description = item.Description.get();
  e.before = before;
  e.after = after;
  e.remark = remark;
  return JournalLineAtThisDesk(std::move(e));
}

// A change is never reported done without its journal line: the line is made ready (the journal
// opened, room set aside) before anything changes, and goes in, synced, as the change's last
// step; when it cannot, the change is taken back as a failed log line is. Each step reports its
// own failure.
class JournalStep {
 public:
  explicit JournalStep(std::string_view line) : line_(line), append_(JournalPath(), line) {}
  // False (reported) when the journal cannot take the line: nothing may change then.
  bool ready() {
    if (append_.ready()) return true;
    reporter().error(JournalFailedText);
    return false;
  }
  // Adds the line; false (reported) when that fails.
  bool add() {
    if (append_.append()) return true;
    reporter().error(JournalFailedText);
    return false;
  }
  const std::string& line() const { return line_; }
  bool missing() const { return append_.missing(); }
  off_t sizeBefore() const { return append_.sizeBefore(); }
  off_t lineAt() const { return append_.lineAt(); }

 private:
  std::string line_;
  JournalAppend append_;
};

// A booking taken back clears its note: false, for the caller to return. A booking whose old
// record could not go back keeps its note, for the next change to complete it rather than leave
// a quantity that no log line shows.
bool TakeBackNote(BookingNoteFile& note) {
  note.clear();
  return false;
}

// Whether the correction `b` may still be booked on the log at `path`, as it is now: under the
// lock, so that two desks that listed the same line cannot both correct it. Reports why not.
bool StillCorrectable(const std::string& path, const Booking& b) {
  const std::optional<std::vector<LoggedMovement>> movements = ReadLogMovements(path);
  if (!movements) {
    reporter().error(LogFailedText);
    return false;
  }
  const std::size_t i = *b.correctsLine;
  if (i >= movements->size() || (*movements)[i].direction != b.direction ||
      (*movements)[i].quantity != b.quantity || CorrectionRemark((*movements)[i]) != b.remark) {
    reporter().error(LogChangedText);
    return false;
  }
  const char* refused = (*movements)[i].corrected ? AlreadyCorrectedText
                        : (*movements)[i].first   ? FirstLineText
                                                  : nullptr;
  if (refused != nullptr) reporter().error(refused);
  return refused == nullptr;
}

}  // namespace

NewItem StartNewItem() {
  return {"", 0, TodayText(), NewLogName() + ".LOG"};
}

bool Book(const Booking& booking, const BookingRule& rule) {
  const ExclusiveLock lock;
  if (!lock || !FinishInterrupted()) return false;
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
  if (booking.correctsLine && !StillCorrectable(ProgramDir + before.LogName.get(), booking))
    return false;
  // The log is made ready for the line before the record changes, so that a log that cannot
  // take it leaves the booking undone.
  const std::string logLine = FormatLogLine(MovementEntry, m.direction);
  LogAppend line(ProgramDir + before.LogName.get(), logLine);
  if (!line.ready()) {
    reporter().error(LogFailedText);
    return false;
  }
  JournalStep journal(JournalLine(m.operation, before, before.Quantity, m.balance, booking.remark));
  if (!journal.ready()) return false;
  // What the booking is about to do goes on the disk first, so that a desk stopped part way
  // leaves it for the next change to complete (FinishInterruptedBooking).
  const std::string description = before.Description.get();
  BookingNote note{booking.item,
                   before.LogName.get(),
                   before.Quantity,
                   MovementEntry.Balance,
                   line.missing() ? std::nullopt : std::optional<off_t>(line.sizeBefore()),
                   line.lineAt(description),
                   journal.missing() ? std::nullopt : std::optional<off_t>(journal.sizeBefore()),
                   journal.lineAt(),
                   logLine,
                   journal.line()};
  BookingNoteFile noteFile;
  if (!noteFile.write(BookingNotePath(), note)) {
    reporter().error("Error writing database file");
    return false;
  }
  WorkRecord.Quantity = MovementEntry.Balance;
  // Only a movement the register holds is logged. A record write that fails may have reached the
  // disk all the same: the old record goes back, and the note stays only when that fails too, for
  // the next change to settle from what the disk holds.
  if (!WriteRecord(booking.item)) {
    WorkRecord = before;
    return WriteRecord(booking.item) ? TakeBackNote(noteFile) : false;
  }
  if (!line.append(WorkRecord.Description.view())) {
    // A booking reported as failed is not kept: the old record goes back, synced.
    WorkRecord = before;
    const bool back = WriteRecord(booking.item);
    reporter().error(LogFailedText);
    return back ? TakeBackNote(noteFile) : false;
  }
  if (!journal.add()) {
    // Nor is one without its journal line: its log line and the old record go back.
    if (!line.takeBack()) reporter().error(LogFailedText);
    WorkRecord = before;
    return WriteRecord(booking.item) ? TakeBackNote(noteFile) : false;
  }
  // The note is done with: not synced, as one that comes back after a power cut names a booking
  // whose lines stand where it says, which its finishing leaves as it is.
  noteFile.clear();
  return true;
}

std::optional<std::uint16_t> StoreNewItem(const NewItem& item) {
  const ExclusiveLock lock;
  if (!lock || !FinishInterrupted()) return std::nullopt;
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
  JournalStep journal(JournalLine(JournalAdd, WorkRecord, std::nullopt, item.quantity, ""));
  if (!journal.ready()) return std::nullopt;
  // Only a stored item gets a log: a log line for a record that is not there would claim stock
  // the register does not hold.
  if (!WriteRecord(n)) return std::nullopt;
  if (!line.append(WorkRecord.Description.view())) {
    // No item is kept without its log.
    TakeBackNewRecord(*count);
    reporter().error(LogFailedText);
    return std::nullopt;
  }
  if (!journal.add()) {
    // Nor without its journal line.
    if (!line.takeBack()) reporter().error(LogFailedText);
    TakeBackNewRecord(*count);
    return std::nullopt;
  }
  return n;
}

bool StoreDescription(std::uint16_t n, std::string_view logName, std::string_view description) {
  const ExclusiveLock lock;
  if (!lock || !FinishInterrupted()) return false;
  if (!ReadPickedRecord(n, logName)) return false;
  const StockRecord before = WorkRecord;
  WorkRecord.Description.set(description);
  // The remark keeps what the item was called.
  JournalStep journal(JournalLine(JournalEdit, WorkRecord, WorkRecord.Quantity, WorkRecord.Quantity,
                                  "Formerly: " + before.Description.get()));
  if (!journal.ready() || !WriteRecord(n)) return false;
  if (journal.add()) return true;
  WorkRecord = before;
  WriteRecord(n);
  return false;
}

bool RemovePickedItem(std::uint16_t n, std::string_view logName) {
  const ExclusiveLock lock;
  if (!lock || !FinishInterrupted()) return false;
  if (!ReadPickedRecord(n, logName)) return false;
  const std::optional<std::uint64_t> before = StockFile.recordCount();
  // The line keeps the item's last description and quantity: its history outlives it. It goes in
  // before the register changes, beside the removal's note, so a journal that does not take it
  // refuses the removal, and a desk stopped part way leaves it for whoever finishes the removal.
  const std::string line =
      JournalLine(JournalRemove, WorkRecord, WorkRecord.Quantity, std::nullopt, "");
  JournalAppend journal(JournalPath(), line);
  if (!journal.ready()) {
    reporter().error(JournalFailedText);
    return false;
  }
  const RemovalJournalLine step{journal, line};
  RemoveRecord(n, &step);
  const std::optional<std::uint64_t> after =
      StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
  if (!before || !after || *after >= *before) return false;
  // Nor by its levels or its stocktake count: a failure to drop them is reported, and leaves a
  // line that no item has (for the check to find).
  DropRemovedItemLinesLocked(logName);
  return true;
}

bool StoreItemLevels(std::uint16_t n, std::string_view logName, const ItemLevels& levels) {
  const ExclusiveLock lock;
  if (!lock || !FinishInterrupted()) return false;
  if (!ReadPickedRecord(n, logName)) return false;
  const std::optional<SideTable> table = ReadSideTable(LevelsFilePath(), LevelsSchema());
  if (!table) return false;
  const ItemLevels old = LevelsIn(*table, logName).value_or(ItemLevels{});
  JournalStep journal(JournalLine(JournalLevels, WorkRecord, WorkRecord.Quantity,
                                  WorkRecord.Quantity,
                                  DescribeLevels(levels) + " (was " + DescribeLevels(old) + ")"));
  if (!journal.ready() || !StoreLevelsLocked(logName, levels)) return false;
  if (journal.add()) return true;
  // No change without its journal line: the levels go back to what they were.
  StoreLevelsLocked(logName, old);
  return false;
}

}  // namespace qb
