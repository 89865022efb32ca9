#include "stock/stock_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "stock/os.h"
#include "stock/reporter.h"

namespace qb {

std::string ProgramDir;
StockFileHandle StockFile;
std::uint16_t CurrentItem = 0;
StockRecord WorkRecord;

// --- StockFileHandle ---

StockFileHandle::~StockFileHandle() {
  close();
}

bool StockFileHandle::openOrCreate(const std::string& path) {
  close();
  path_ = path;
  fd_ = os().open(path_, O_RDWR);
  // O_EXCL: a file that exists but cannot be opened is never replaced by an empty one.
  if (fd_ < 0) fd_ = os().open(path_, O_RDWR | O_CREAT | O_EXCL, 0644);
  return fd_ >= 0;
}

bool StockFileHandle::reopen() {
  close();
  if (path_.empty()) return false;
  fd_ = os().open(path_, O_RDWR);
  return fd_ >= 0;
}

void StockFileHandle::close() {
  if (fd_ >= 0) os().close(fd_);
  fd_ = -1;
}

std::optional<std::uint64_t> StockFileHandle::recordCount() const {
  if (fd_ < 0) return std::nullopt;
  const off_t size = os().fileSize(fd_);
  if (size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(size) / RecordSize;
}

// --- record operations ---

namespace {

off_t OffsetOf(std::uint64_t n) {
  return static_cast<off_t>(n * RecordSize);
}

bool SeekTo(std::uint64_t n) {
  return os().lseek(StockFile.fd(), OffsetOf(n), SEEK_SET) >= 0;
}

// Reads the record at the current position into WorkRecord; a short read is a failure.
bool ReadWorkRecord() {
  return ReadFully(StockFile.fd(), &WorkRecord, RecordSize) == static_cast<ssize_t>(RecordSize);
}

bool WriteWorkRecord() {
  return WriteFully(StockFile.fd(), &WorkRecord, RecordSize) && os().fsync(StockFile.fd()) == 0;
}

// Everything but the messages of RemoveRecord's move; false at the first failed step.
bool MoveLastRecordInto(std::uint16_t n) {
  if (!StockFile.reopen()) return false;
  const auto count = StockFile.recordCount();
  if (!count || *count <= n) return false;
  const std::uint64_t last = *count - 1;
  if (n != last) {
    if (!SeekTo(last) || !ReadWorkRecord()) return false;
    if (!SeekTo(n) || !WriteWorkRecord()) return false;
  }
  // Only now, with the moved record on disk, may the file lose its last record.
  return os().ftruncate(StockFile.fd(), OffsetOf(last)) == 0 && os().fsync(StockFile.fd()) == 0;
}

}  // namespace

bool ReadRecord(std::uint16_t n) {
  if (n == 0 || !StockFile.reopen() || !SeekTo(n) || !ReadWorkRecord()) {
    reporter().error("Error reading database file");
    return false;
  }
  return true;
}

bool WriteRecord(std::uint16_t n) {
  if (n == 0 || !StockFile.reopen() || !SeekTo(n) || !WriteWorkRecord()) {
    reporter().error("Error writing database file");
    return false;
  }
  return true;
}

void RemoveRecord(std::uint16_t n) {
  if (!ReadRecord(n)) return;
  const std::string logName = WorkRecord.LogName.get();
  if (!MoveLastRecordInto(n)) {
    reporter().error("Error deleting record");
    return;
  }
  if (!IsLogName(logName) || os().unlink(ProgramDir + logName) != 0)
    reporter().error("Error deleting log file");
}

bool IsLogName(std::string_view name) {
  if (name.size() != 12 || name.substr(8) != ".LOG") return false;
  for (char c : name.substr(0, 8))
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

}  // namespace qb
