#include "stock/stock_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "journal/journal_file.h"
#include "stock/log_name.h"
#include "stock/record_copy.h"
#include "stock/register_lock.h"
#include "stock/removal_note.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {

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
  readOnly_ = false;
  data_ = FileHandle::openData(path_, O_RDWR);
  if (!data_) {
    const int openError = errno;
    // O_EXCL: a file that exists but cannot be opened is never replaced by an empty one. The new
    // register's folder entry goes to the disk at once, so the records written into it later
    // cannot vanish with it at a power cut.
    data_ = FileHandle::openData(path_, O_RDWR | O_CREAT | O_EXCL, 0644);
    // A register that is there but cannot be opened fails for the open's reason, not for
    // being there.
    if (!data_ && errno == EEXIST) errno = openError;
    if (data_ && !SyncFolderOf(path_)) data_.close();
  }
  return data_.isOpen();
}

bool StockFileHandle::openForReading(const std::string& path) {
  close();
  path_ = path;
  readOnly_ = true;
  data_ = FileHandle::openData(path_, O_RDONLY);
  return data_.isOpen();
}

bool StockFileHandle::reopen() {
  data_.close();
  if (path_.empty()) return false;
  data_ = FileHandle::openData(path_, readOnly_ ? O_RDONLY : O_RDWR);
  return data_.isOpen();
}

void StockFileHandle::close() {
  data_.close();
}

std::optional<std::uint64_t> StockFileHandle::recordCount() const {
  if (!data_) return std::nullopt;
  const off_t size = os().fileSize(data_.fd());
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

// How a removal's move ended.
enum class Moved {
  Done,
  Failed,         // a step failed: "Error deleting record"
  JournalFailed,  // the journal did not take the line: nothing changed
  DoneNoNote,     // done without a note (a disk too full for it): the journal's line is to come
};

// Writes the removal's note, then its journal line: Done once both are on the disk, DoneNoNote
// when the disk had no room for the note (the line is then to come after the removal), Failed or
// JournalFailed (the note cleared again) otherwise.
Moved NoteAndJournal(const RemovalNote& note, const std::string& notePath,
                     const RemovalJournalLine* journal) {
  if (!WriteRemovalNote(notePath, note)) {
    const bool full = errno == ENOSPC || errno == EDQUOT;
    if (!ClearRemovalNote(notePath) || !full) return Moved::Failed;
    return Moved::DoneNoNote;
  }
  if (journal && !journal->append.append()) {
    ClearRemovalNote(notePath);
    return Moved::JournalFailed;
  }
  return Moved::Done;
}

// The note of the removal of item n (its record in WorkRecord), read from the register as it is:
// its record count, the last record that moves, the journal's line. Nothing when a step fails;
// WorkRecord then holds the last record.
std::optional<RemovalNote> NoteOfRemoval(std::uint16_t n, const RemovalJournalLine* journal) {
  if (!StockFile.reopen()) return std::nullopt;
  const auto count = StockFile.recordCount();
  if (!count || *count <= n) return std::nullopt;
  RemovalNote note{*count, n, WorkRecord, std::nullopt};
  if (journal)
    note.journal = RemovalJournal{static_cast<std::uint64_t>(journal->append.at()),
                                  std::string(journal->line)};
  if (n != *count - 1) {
    if (!SeekTo(*count - 1) || !ReadWorkRecord()) return std::nullopt;
    note.moved = WorkRecord;
  }
  return note;
}

// Everything but the messages of RemoveRecord's move. WorkRecord holds record n on entry. The note
// of the removal (with `journal`'s line, when there is one, and where in the journal it goes)
// reaches the disk before the register changes, and then the journal's line: a journal that
// does not take it ends the removal before anything changed. The note stays when a failed step
// leaves the register changed, for the next change (at any desk) or start to finish; when the
// register is back as it was, the journal's line is taken back and the note cleared, in that
// order, so a desk stopped in between leaves a note that finishes the removal, line and all. A
// disk too full for the note has the removal made without it, as copies that keep no note make
// it (a cut then leaves it to the start-up's full check), and its journal line after it.
Moved MoveLastRecordInto(std::uint16_t n, const std::string& notePath,
                         const RemovalJournalLine* journal) {
  const std::optional<RemovalNote> noted = NoteOfRemoval(n, journal);
  if (!noted) return Moved::Failed;
  const RemovalNote& note = *noted;
  const std::uint64_t last = note.records - 1;
  const Moved done = NoteAndJournal(note, notePath, journal);
  if (done == Moved::Failed || done == Moved::JournalFailed) return done;
  // The register is as it was: the journal's line goes, then the note.
  auto undone = [&] {
    if (done == Moved::Done && journal) journal->append.takeBack();
    ClearRemovalNote(notePath);
  };
  if (n != last) {
    // Puts record n back after a failed write (which may have stored part of the moved record)
    // or a failed truncation (which left the moved record twice); the note goes once that is on
    // the disk. The failure is reported either way.
    auto restore = [&] {
      WorkRecord = note.removed;
      if (SeekTo(n) && WriteWorkRecord()) undone();
    };
    if (!SeekTo(n) || !WriteWorkRecord()) {
      restore();
      return Moved::Failed;
    }
    // Only now, with the moved record on disk, may the file lose its last record.
    if (os().ftruncate(StockFile.fd(), OffsetOf(last)) != 0) {
      restore();
      WorkRecord = *note.moved;
      return Moved::Failed;
    }
    return os().fsync(StockFile.fd()) == 0 ? done : Moved::Failed;
  }
  if (os().ftruncate(StockFile.fd(), OffsetOf(last)) != 0) {
    undone();
    return Moved::Failed;
  }
  return os().fsync(StockFile.fd()) == 0 ? done : Moved::Failed;
}

}  // namespace

bool ReadRecord(std::uint16_t n) {
  const SharedLock lock;
  if (!lock) return false;
  if (n == 0 || !StockFile.reopen() || !SeekTo(n) || !ReadWorkRecord()) {
    reporter().error("Error reading database file");
    return false;
  }
  return true;
}

bool WriteRecord(std::uint16_t n) {
  const ExclusiveLock lock;
  if (!lock) return false;
  if (n == 0 || !StockFile.reopen()) {
    reporter().error("Error writing database file");
    return false;
  }
  const auto count = StockFile.recordCount();
  // Only the record count itself appends (item 1 of an empty file, whose record 0 comes with
  // it): a number beyond it (the file was cut meanwhile) would leave a gap of zero-filled records
  // that read as items.
  if (!count || n > std::max<std::uint64_t>(*count, 1)) {
    reporter().error("Error writing database file");
    return false;
  }
  if (!SeekTo(n) || !WriteWorkRecord()) {
    // A full disk may have taken part of a new record: cut the file back to its whole records,
    // so no half-written record is left at its end.
    if (n >= *count) os().ftruncate(StockFile.fd(), OffsetOf(n));
    reporter().error("Error writing database file");
    return false;
  }
  return true;
}

void RemoveRecord(std::uint16_t n, const RemovalJournalLine* journal) {
  const ExclusiveLock lock;
  if (!lock || !ReadRecord(n)) return;
  const std::string logName = WorkRecord.LogName.get();
  // Made before the register changes: nothing fails for memory between the change and its end.
  const std::string logPath = ProgramDir + logName;
  const std::string notePath = RemovalNotePath();
  const Moved moved = MoveLastRecordInto(n, notePath, journal);
  if (moved == Moved::JournalFailed) {
    reporter().error(JournalFailedText);
    return;
  }
  if (moved == Moved::Failed) {
    reporter().error("Error deleting record");
    return;
  }
  // The erasure reaches the disk with the folder, so the log does not come back after a power cut.
  const bool erased = IsLogName(logName) && os().unlink(logPath) == 0 && SyncFolder(ProgramDir);
  // Without a note, the journal's line comes once the item is gone; it cannot be taken back then
  // (its log is erased): a failure is reported, and the item stays removed.
  if (moved == Moved::DoneNoNote && journal && !journal->append.append())
    reporter().error(JournalFailedText);
  // Done: a note that cannot be erased is finished (found done) by the next change.
  ClearRemovalNote(notePath);
  if (!erased) reporter().error("Error deleting log file");
}

bool ReadPickedRecord(std::uint16_t n, std::string_view logName) {
  const SharedLock lock;
  if (!lock) return false;
  // Another desk's removal may have cut the register below n, or moved another item into n.
  const std::optional<std::uint64_t> count =
      StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
  if (count && n >= *count && n != 0) {
    reporter().error(ItemChangedText);
    return false;
  }
  if (!ReadRecord(n)) return false;
  if (WorkRecord.LogName.view() != logName) {
    reporter().error(ItemChangedText);
    return false;
  }
  return true;
}

std::optional<LeftoverCopy> FindInterruptedRemove() {
  if (!StockFile.isOpen()) return std::nullopt;
  const auto count = StockFile.recordCount();
  if (!count || *count < 3) return std::nullopt;  // needs record 0 and two items
  const int fd = StockFile.fd();
  const std::uint64_t last = *count - 1;
  StockRecord lastRecord;
  if (!SeekTo(last) || ReadFully(fd, &lastRecord, RecordSize) != static_cast<ssize_t>(RecordSize))
    return std::nullopt;
  // Only a real item counts: two items never share a log name, so an exact copy of one is the
  // remains of a move; other equal records (filler, foreign data) are left alone. A torn copy
  // must be one of exactly one item, and keep some of its bytes: a record of zeros alone copies
  // nothing provably.
  const bool lastNamesLog = IsLogName(lastRecord.LogName.view());
  if (!lastNamesLog && IsZeroRecord(lastRecord)) return std::nullopt;
  std::optional<std::uint64_t> tornOf;
  bool tornTwice = false;
  constexpr std::size_t Chunk = 64;
  std::unique_ptr<StockRecord[]> buf(new StockRecord[Chunk]);
  if (!SeekTo(1)) return std::nullopt;
  for (std::uint64_t next = 1; next < last;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(Chunk, last - next));
    if (ReadFully(fd, buf.get(), want * RecordSize) != static_cast<ssize_t>(want * RecordSize))
      return std::nullopt;
    for (std::size_t i = 0; i < want; ++i) {
      const RecordCopy copy = CompareRecords(lastRecord, buf[i]);
      if (copy == RecordCopy::Exact && lastNamesLog) return LeftoverCopy{next + i, false};
      if (copy == RecordCopy::Torn && IsLogName(buf[i].LogName.view())) {
        tornTwice = tornTwice || tornOf.has_value();
        tornOf = next + i;
      }
    }
    next += want;
  }
  if (tornOf && !tornTwice) return LeftoverCopy{*tornOf, true};
  return std::nullopt;
}

bool RepairInterruptedRemove() {
  if (!FindInterruptedRemove()) return false;
  const auto count = StockFile.recordCount();
  if (!count) return false;
  const int fd = StockFile.fd();
  return os().ftruncate(fd, OffsetOf(*count - 1)) == 0 && os().fsync(fd) == 0;
}

}  // namespace qb
