#pragma once
// The register file QUELBX.DAT and the globals shared by the whole program, with the three
// record operations. Failures are reported through reporter() by the operation itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "journal/journal_file.h"
#include "stock/stock_record.h"
#include "sys/file_handle.h"
#include "sys/program_dir.h"

namespace qb {

inline constexpr std::string_view StockFileName = "QUELBX.DAT";

// The open register file. Every record operation re-opens it by its path before it seeks.
class StockFileHandle {
 public:
  StockFileHandle() = default;
  ~StockFileHandle();
  StockFileHandle(const StockFileHandle&) = delete;
  StockFileHandle& operator=(const StockFileHandle&) = delete;

  // Start-up: opens `path` for reading and writing, or, when that fails, creates it empty
  // (never truncating an existing file) and syncs its folder. False when the file can neither be
  // opened nor created; it is then closed. The register is shared with other desks through the
  // register lock (StartRegister), never locked itself.
  bool openOrCreate(const std::string& path);
  // For work that only reads (the companion's check, export and list): opens `path` for reading
  // only, so that a register the user may read but not write (or one on a read-only disk) can
  // be read; the re-opens then read only too, and every write fails. False when it cannot be
  // opened; nothing is created.
  bool openForReading(const std::string& path);
  // Closes the handle and opens the file again by its path, as it was opened (for reading and
  // writing, unless openForReading). False (and closed) when it cannot be opened; the next
  // re-open tries again.
  bool reopen();
  // Closes the file if it is open.
  void close();
  bool isOpen() const { return data_.isOpen(); }
  int fd() const { return data_.fd(); }
  const std::string& path() const { return path_; }
  // Whole records in the file (size div 770); nothing when the file is closed or fstat fails.
  std::optional<std::uint64_t> recordCount() const;

 private:
  std::string path_;
  bool readOnly_ = false;  // opened by openForReading
  FileHandle data_;
};

extern StockFileHandle StockFile;
// Record number of the item being worked on.
extern std::uint16_t CurrentItem;
// The one in-memory copy of a register record (770 zero bytes at start).
extern StockRecord WorkRecord;

// Each record operation holds the register lock (register_lock.h) for its duration: shared for a
// read, exclusive for a change. A lock that cannot be had is reported by the lock, and the
// operation then does nothing and returns false. A caller that decides on what it reads holds
// the exclusive lock around the read and the change.

// Re-opens StockFile and reads record n into WorkRecord. False after reporting "Error reading
// database file" when the re-open, seek or read fails, when fewer than 770 bytes are there, or
// when n is 0 (the reserved record); WorkRecord is then undefined.
bool ReadRecord(std::uint16_t n);
// Re-opens StockFile and writes WorkRecord as record n, then syncs the file. At n equal to the
// record count the file grows by one record; a number beyond the count writes nothing. Reports
// "Error writing database file" on failure (also for n = 0, for n beyond the count and when the
// count cannot be taken) and returns false; true once the record is on the disk. A failed append
// cuts the file back to its whole records, so no half-written record stays behind.
bool WriteRecord(std::uint16_t n);
// A removal's journal line: made ready by the caller (the journal opened, room set aside), and
// the line it holds, for the removal's note.
struct RemovalJournalLine {
  JournalAppend& append;
  std::string_view line;
};

// Removes item n: reads it (ReadRecord, stopping with its message on failure), moves the last
// record into position n, syncs, truncates the file by one record, syncs again, then erases the
// item's log and syncs the folder. Reports "Error deleting record" when a step of the move fails
// (the file is never shortened before the moved record is synced; the log is then kept) and "Error
// deleting log file" when the log cannot be erased or its name is not a log name (the record stays
// removed). When the move's write or the truncation fails, record n is written back as it was, so a
// failed removal leaves every item once.
//
// With `journal`, the removal's journal line goes into the journal before the register changes,
// right after the removal's note (removal_note.h), which holds the line too: a journal that does
// not take it is reported ("Could not access journal file") and nothing is removed; a removal that
// fails with the register back as it was takes the line back. A desk stopped part way leaves the
// note, and whoever finishes the removal makes sure of the line, so the journal has it once.
void RemoveRecord(std::uint16_t n, const RemovalJournalLine* journal = nullptr);

// Shown when the item a command was given is no longer where it was listed: another desk removed
// it, or removed another item and so moved the register's last item into its place.
inline constexpr std::string_view ItemChangedText =
    "Item was changed at another desk. Nothing done.";

// ReadRecord(n) for an item chosen from the item list, where its line had the log name
// `logName` (log names are unique, so they name an item whichever number it has now). False
// after reporting ItemChangedText when record n no longer exists or holds another item, and
// after ReadRecord's own message when the read fails. Holds the shared register lock for its
// read; under a caller's exclusive lock the result stays true until that lock is given up.
bool ReadPickedRecord(std::uint16_t n, std::string_view logName);

// The crash repair of start-up, on the open StockFile, for removals that keep no note (copies
// older than the note, DOS copies; see removal_note.h for the others): a removal stopped after
// the last record was copied into its new position but before the file was shortened leaves that
// record twice, as the last record and byte for byte equal at an earlier position; a power cut
// can leave the last record torn instead (zeroed in a stretch, as when the file system wrote the
// shortened file's zeroed tail before its new size). Drops such a last record (and syncs): an
// exact copy when it names a log (IsLogName: two items never share a log name), a torn one when
// it keeps some of its bytes and is a torn copy of exactly one earlier item that names a log.
// Returns true when it dropped one; false when there was nothing to drop or a step failed. Reads
// every record.
bool RepairInterruptedRemove();
// The earlier item that the register's last record is a leftover copy of, as
// RepairInterruptedRemove finds it.
struct LeftoverCopy {
  std::uint64_t of = 0;  // the item it copies
  bool torn = false;     // torn rather than exact
};
// What RepairInterruptedRemove would drop, without changing anything; nothing when there is
// nothing to drop (also when a read fails).
std::optional<LeftoverCopy> FindInterruptedRemove();

}  // namespace qb
