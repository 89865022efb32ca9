/*
 * Gathers the facts that the check rules work on. ForEachRecord walks the open StockFile in
 * chunks, and ScanRegister collects the items through it before adding what the removal note, the
 * booking note and the search for a leftover copy tell. ReadLogFacts is separate: it opens a log
 * by path and needs no open register.
 */
#include "tool/register_scan.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "booking/booking_note.h"
#include "logs/movement_line.h"
#include "logs/text_line_reader.h"
#include "stock/removal_note.h"
#include "stock/stock_file.h"
#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {

namespace {

constexpr std::size_t ChunkRecords = 256;

}  // namespace

bool ForEachRecord(const std::function<void(std::uint64_t, const StockRecord&)>& visit,
                   std::uint64_t& size) {
  const int fd = StockFile.fd();
  const off_t bytes = StockFile.isOpen() ? os().fileSize(fd) : -1;
  // Seeks past record 0, which is not an item; visiting starts at record 1.
  if (bytes < 0 || os().lseek(fd, static_cast<off_t>(RecordSize), SEEK_SET) < 0) {
    reporter().error("Error reading database file");
    return false;
  }
  size = static_cast<std::uint64_t>(bytes);
  const std::uint64_t records = size / RecordSize;
  std::unique_ptr<StockRecord[]> chunk(new StockRecord[ChunkRecords]);
  // The division above drops a partial last record. With 600 whole records, items 1 to 599 are
  // read in chunks of 256, 256 and 87; with none or one, the loop does not run.
  for (std::uint64_t next = 1; next < records;) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(ChunkRecords, records - next));
    const ssize_t got = ReadFully(fd, chunk.get(), want * RecordSize);
    if (got != static_cast<ssize_t>(want * RecordSize)) {
      // A failed read returns a negative count, which must not reach the unsigned division.
      const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / RecordSize : 0;
      for (std::size_t i = 0; i < whole; ++i) visit(next + i, chunk[i]);
      reporter().error("Error reading database file");
      return false;
    }
    for (std::size_t i = 0; i < want; ++i) visit(next + i, chunk[i]);
    next += want;
  }
  return true;
}

bool ScanRegister(RegisterFacts& facts) {
  // Clears results of an earlier scan, as items are appended.
  facts = {};
  const bool read = ForEachRecord(
      [&facts](std::uint64_t, const StockRecord& r) {
        facts.items.push_back({r.LogName.get(), r.Quantity});
      },
      facts.size);
  if (!read) return false;
  if (const auto note = ReadRemovalNote())
    facts.pendingRemoval = RegisterFacts::PendingRemoval{note->item, note->removed.LogName.get()};
  if (const auto note = ReadBookingNote())
    facts.pendingBooking = RegisterFacts::PendingBooking{note->item, note->logName};
  if (const auto copy = FindInterruptedRemove()) {
    facts.leftoverCopyOf = copy->of;
    facts.leftoverTorn = copy->torn;
  }
  return true;
}

LogFacts ReadLogFacts(const std::string& path, std::uint64_t limit) {
  LogFacts facts;
  const FileHandle log = FileHandle::openData(path, O_RDONLY, 0644, FileHandle::Links::Refuse);
  if (!log) {
    facts.error = errno;
    return facts;
  }
  TextLineReader reader(log.fd());
  reader.limitTo(limit);
  std::string_view line;
  // Each movement line overwrites the balance, so the last one remains.
  while (reader.next(line))
    if (const auto m = ParseMovementLine(line)) facts.lastBalance = m->balance;
  // The balance found so far stays set, so callers must look at `error` first.
  if (reader.failed()) facts.error = EIO;
  return facts;
}

}  // namespace qb
