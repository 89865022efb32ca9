#include "tool/count_command.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "booking/booking_rules.h"
#include "booking/booking_service.h"
#include "codepage/cp437.h"
#include "logs/text_helpers.h"
#include "stock/register_lock.h"
#include "stock/removal_note.h"
#include "stock/stock_file.h"
#include "sys/progress.h"
#include "sys/reporter.h"
#include "tool/count_rows.h"
#include "tool/csv.h"
#include "tool/register_scan.h"
#include "tool/register_session.h"
#include "tool/rows_file.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {

namespace {

std::string Quoted(std::string_view cp437) {
  std::string shown = "\"";
  codepage::appendCp437AsUtf8(shown, cp437);
  return shown + "\"";
}

// Reads the rows of `file`; `refusals` gets each row refused, `stop` what stopped the reading of
// the file (if anything).
void ReadRows(const RowsFile& file, std::string_view quantityColumn, std::vector<CountRow>& rows,
              std::vector<ImportRefusal>& refusals, std::optional<ImportRefusal>& stop) {
  LongWork work("Reading the rows");
  CsvStream csv(file.fd());
  ReadCountRows(csv, quantityColumn, rows, refusals, stop,
                [&] { file.advance(work, csv.consumed()); });
}

// The register's items, read under the exclusive lock as every change reads them (a removal
// that was cut short finished first). False when the register cannot be used (reported).
bool ReadItems(ItemsByName& items) {
  const RegisterSession session(LockMode::Exclusive, RegisterSession::Missing::Refuse);
  if (!session || !FinishInterruptedRemoval()) return false;
  RepairInterruptedRemove();
  std::uint64_t size = 0;
  return ForEachRecord(
      [&items](std::uint64_t n, const StockRecord& r) {
        if (n <= MaxItems)
          items.add(static_cast<std::uint16_t>(n), r.LogName.view(), r.Description.view());
      },
      size);
}

// Names each refusal (the first hundred; then how many more).
void ReportRefusals(const std::vector<ImportRefusal>& refusals, const std::string& shown) {
  RefusalNames names(shown);
  for (const ImportRefusal& f : refusals) names.name(f);
  names.finish();
}

// Books the rows one by one, each under an exclusive lock of its own.
class RowBooker {
 public:
  RowBooker(FileBooking kind, std::string shown)
      : kind_(kind), shown_(std::move(shown)), date_(TodayText()) {}

  enum class Result { Booked, Skipped, Failed };

  Result book(const CountRow& row) {
    const ExclusiveLock lock;
    if (!lock || !FinishInterruptedRemoval()) return Result::Failed;
    const std::optional<std::uint16_t> n = locate(row);
    if (!n) return Result::Failed;
    const std::string at = shown_ + ": row " + std::to_string(row.row) + ": ";
    if (*n == 0) {
      reporter().error(at + "the item " + row.logName + " " + Quoted(row.description) +
                       " is no longer in the register (removed at another desk); not booked");
      return Result::Skipped;
    }
    const Booking booking{*n, row.logName, Direction::In, row.quantity, remark(row), date_};
    const BookedMovement m = rule().apply(WorkRecord.Quantity, booking);
    if (!Fits(m.quantity) || !Fits(m.balance)) {
      reporter().error(
          at + Quoted(WorkRecord.Description.view()) + " has " +
          std::to_string(WorkRecord.Quantity) + " on hand, and " +
          (kind_ == FileBooking::Count ? "a count of " : "an In of ") +
          std::to_string(row.quantity) +
          " would pass the limit of -32768 to 32767 that a log line shows; not booked");
      return Result::Skipped;
    }
    return Book(booking, rule()) ? Result::Booked : Result::Failed;
  }

 private:
  static bool Fits(int value) { return value >= -32768 && value <= 32767; }

  const BookingRule& rule() const {
    if (kind_ == FileBooking::Count) return count_;
    return move_;
  }
  std::string remark(const CountRow& row) const {
    return kind_ == FileBooking::Count ? CountRemark(row.quantity, row.remark) : row.remark;
  }

  // Under the caller's exclusive lock: the item's number now, its record in WorkRecord; 0 when
  // no item has its log name any more; nothing when a read failed (reported).
  std::optional<std::uint16_t> locate(const CountRow& row) {
    std::uint16_t n = row.number;
    if (!numbers_.empty()) {
      const auto found = numbers_.find(row.logName);
      n = found == numbers_.end() ? 0 : found->second;
    }
    const std::optional<std::uint64_t> count =
        StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
    if (!count) {
      reporter().error("Error reading database file");
      return std::nullopt;
    }
    if (n != 0 && n < *count) {
      if (!ReadRecord(n)) return std::nullopt;
      if (WorkRecord.LogName.view() == row.logName) return n;
    }
    // Not where it was: another desk removed it, or removed another item and so moved it. The
    // register is read whole once more, and the items are looked for where it has them now.
    numbers_.clear();
    std::uint64_t size = 0;
    const bool read = ForEachRecord(
        [this](std::uint64_t k, const StockRecord& r) {
          if (k <= MaxItems) numbers_.emplace(r.LogName.get(), static_cast<std::uint16_t>(k));
        },
        size);
    if (!read) return std::nullopt;
    const auto found = numbers_.find(row.logName);
    if (found == numbers_.end()) return 0;
    if (!ReadRecord(found->second)) return std::nullopt;
    return found->second;
  }

  FileBooking kind_;
  std::string shown_;
  std::string date_;  // the bookings are dated when the command starts, as the program's are
  SetToCount count_;
  AddOrSubtract move_;
  // Where the items are, as the register was last read whole; empty while every item is where
  // the check found it.
  std::unordered_map<std::string, std::uint16_t> numbers_;
};

std::string BookedText(FileBooking kind, std::size_t booked) {
  const std::string items = booked == 1 ? "1 item" : std::to_string(booked) + " items";
  if (kind == FileBooking::Count)
    return booked == 0 ? "counted no items\n" : "counted " + items + "\n";
  return booked == 0 ? "booked no items In\n" : "booked " + items + " In\n";
}

}  // namespace

int BookFileCommand(const std::string& file, FileBooking booking, Output& out) {
  const std::string_view quantityColumn = booking == FileBooking::Count ? "counted" : "quantity";
  std::vector<CountRow> rows;
  std::vector<ImportRefusal> refusals;
  std::optional<ImportRefusal> stop;
  std::string shown;
  {
    const RowsFile opened(file);
    if (!opened.opened()) return ExitCannot;
    shown = opened.shown();
    ReadRows(opened, quantityColumn, rows, refusals, stop);
  }
  // A file that cannot be taken at all is not matched with the register.
  ItemsByName items;
  if (!stop && !ReadItems(items)) return ExitCannot;
  MatchCountRows(rows, items, refusals);
  SortRefusals(refusals, std::move(stop));
  if (!refusals.empty()) {
    ReportRefusals(refusals, shown);
    reporter().error(shown + ": nothing was booked");
    return ExitProblems;
  }

  // Each booking re-opens the register; it is closed again once they are done, as a session
  // closes it.
  struct ClosedAtEnd {
    ClosedAtEnd() = default;
    ~ClosedAtEnd() { StockFile.close(); }
    ClosedAtEnd(const ClosedAtEnd&) = delete;
    ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;
  } const closed;
  RowBooker booker(booking, shown);
  std::size_t booked = 0;
  std::size_t skipped = 0;
  std::optional<std::size_t> stoppedAt;
  {
    LongWork work(booking == FileBooking::Count ? "Booking the counts" : "Booking the rows");
    for (std::size_t i = 0; i < rows.size() && !stoppedAt; ++i) {
      switch (booker.book(rows[i])) {
        case RowBooker::Result::Booked:
          ++booked;
          break;
        case RowBooker::Result::Skipped:
          ++skipped;
          break;
        case RowBooker::Result::Failed:
          stoppedAt = i;
          break;
      }
      work.advance(i + 1, rows.size());
    }
  }
  out.write(BookedText(booking, booked));
  if (stoppedAt) {
    const std::size_t left = rows.size() - *stoppedAt;
    reporter().error(shown + ": stopped at row " + std::to_string(rows[*stoppedAt].row) + ": " +
                     (left == 1 ? "it was"
                                : "it and the " + std::to_string(left - 1) +
                                      (left == 2 ? " row" : " rows") + " after it were") +
                     " not booked; the " + std::to_string(booked) + " booked before stay booked");
    return ExitCannot;
  }
  if (skipped > 0) {
    reporter().error(shown + ": " + std::to_string(skipped) +
                     (skipped == 1 ? " row was" : " rows were") + " not booked, as said above");
    return ExitProblems;
  }
  return ExitDone;
}

int CountCommand(const std::string& file, Output& out) {
  return BookFileCommand(file, FileBooking::Count, out);
}

}  // namespace qb
