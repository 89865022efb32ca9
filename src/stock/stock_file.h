#pragma once
// The register file QUELBX.DAT and the globals shared by the whole program, with the three
// record operations. Failures are reported through reporter() by the operation itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "stock/stock_record.h"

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
  // (never truncating an existing file). False when neither works; the file is then closed.
  bool openOrCreate(const std::string& path);
  // Closes the handle and opens the file again by its path for reading and writing. False (and
  // closed) when it cannot be opened; the next re-open tries again.
  bool reopen();
  // Closes the file if it is open.
  void close();
  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Whole records in the file (size div 770); nothing when the file is closed or fstat fails.
  std::optional<std::uint64_t> recordCount() const;

 private:
  std::string path_;
  int fd_ = -1;
};

// The directory of the program file, with a trailing "/". Every data file path starts with it.
extern std::string ProgramDir;
extern StockFileHandle StockFile;
// Record number of the item being worked on.
extern std::uint16_t CurrentItem;
// The one in-memory copy of a register record (770 zero bytes at start).
extern StockRecord WorkRecord;

// Re-opens StockFile and reads record n into WorkRecord. False after reporting "Error reading
// database file" when the re-open, seek or read fails, when fewer than 770 bytes are there, or
// when n is 0 (the reserved record); WorkRecord is then undefined.
bool ReadRecord(std::uint16_t n);
// Re-opens StockFile and writes WorkRecord as record n, then syncs the file. At n equal to the
// record count the file grows by one record. Reports "Error writing database file" on failure
// (also for n = 0) and returns false; true once the record is on the disk.
bool WriteRecord(std::uint16_t n);
// Removes item n: reads it (ReadRecord, stopping with its message on failure), moves the last
// record into position n, syncs, truncates the file by one record, syncs again, then erases the
// item's log. Reports "Error deleting record" when a step of the move fails (the file is never
// shortened before the moved record is synced; the log is then kept) and "Error deleting log
// file" when the log cannot be erased or its name is not a log name (the record stays removed).
void RemoveRecord(std::uint16_t n);

// True when `name` is exactly eight characters 0-9 or A-Z followed by ".LOG": the only log names
// that are used as paths.
bool IsLogName(std::string_view name);

}  // namespace qb
