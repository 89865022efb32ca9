#include "stock/removal_note.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "journal/journal_file.h"
#include "journal/journal_finish.h"
#include "journal/journal_line.h"
#include "stock/log_name.h"
#include "stock/note_fields.h"
#include "stock/record_copy.h"
#include "stock/removed_item_lines.h"
#include "stock/stock_file.h"
#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/program_dir.h"
#include "sys/reporter.h"

namespace qb {

namespace {

constexpr std::string_view Header = "Records\tItem\tLog\tRemoved record\tMoved record";
// The columns of a note with a journal line.
constexpr std::string_view JournalHeader =
    "Records\tItem\tLog\tRemoved record\tMoved record\tJournal size";
constexpr std::size_t HexSize = 2 * RecordSize;
// Larger than any note (two records in hexadecimal and a journal line): a bigger file is no note
// of ours.
constexpr std::size_t MaxNoteSize = 16384;

void AppendHex(std::string& out, const StockRecord& r) {
  out += Hex(std::string_view(reinterpret_cast<const char*>(&r), RecordSize));
}

std::optional<StockRecord> ParseHex(std::string_view hex) {
  if (hex.size() != HexSize) return std::nullopt;
  const std::optional<std::string> bytes = Unhex(hex);
  if (!bytes) return std::nullopt;
  StockRecord r{};
  std::memcpy(&r, bytes->data(), RecordSize);
  return r;
}

off_t OffsetOf(std::uint64_t n) {
  return static_cast<off_t>(n * RecordSize);
}

bool ReadAt(std::uint64_t n, StockRecord& r) {
  const int fd = StockFile.fd();
  auto* p = reinterpret_cast<char*>(&r);
  std::size_t done = 0;
  while (done < RecordSize) {
    const ssize_t got =
        os().pread(fd, p + done, RecordSize - done, OffsetOf(n) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAt(std::uint64_t n, const StockRecord& r) {
  const int fd = StockFile.fd();
  return os().lseek(fd, OffsetOf(n), SEEK_SET) >= 0 && WriteFully(fd, &r, RecordSize) &&
         os().fsync(fd) == 0;
}

bool CutTo(std::uint64_t records) {
  const int fd = StockFile.fd();
  return os().ftruncate(fd, OffsetOf(records)) == 0 && os().fsync(fd) == 0;
}

// Whether a record of StockFile from 1 on names `logName`; nothing when a read fails.
std::optional<bool> AnyRecordNames(std::string_view logName, std::uint64_t records) {
  constexpr std::size_t Chunk = 256;
  std::unique_ptr<StockRecord[]> chunk(new StockRecord[Chunk]);
  for (std::uint64_t next = 1; next < records;) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(Chunk, records - next));
    const std::size_t bytes = want * RecordSize;
    if (os().lseek(StockFile.fd(), OffsetOf(next), SEEK_SET) < 0 ||
        ReadFully(StockFile.fd(), chunk.get(), bytes) != static_cast<ssize_t>(bytes))
      return std::nullopt;
    for (std::size_t i = 0; i < want; ++i)
      if (chunk[i].LogName.view() == logName) return true;
    next += want;
  }
  return false;
}

enum class NoteFound { None, Whole, Damaged, Failed };

NoteFound ReadNote(const std::string& path, RemovalNote& note) {
  const FileHandle file = FileHandle::openData(path, O_RDONLY, 0644, FileHandle::Links::Refuse);
  if (!file) {
    // A link, a FIFO, a folder: nothing a removal of ours wrote.
    if (errno == ENOENT || errno == ELOOP || errno == EINVAL || errno == EISDIR)
      return NoteFound::None;
    return NoteFound::Failed;
  }
  std::string text(MaxNoteSize + 1, '\0');
  const ssize_t got = ReadFully(file.fd(), text.data(), text.size());
  if (got < 0) return NoteFound::Failed;
  text.resize(static_cast<std::size_t>(got));
  const std::optional<RemovalNote> parsed = ParseRemovalNote(text);
  if (!parsed) return NoteFound::Damaged;
  note = *parsed;
  return NoteFound::Whole;
}

// Makes sure the journal holds the line of the removal `note` records: the note's own, which its
// desk may have written already, or, for a note that holds none, a line made now at this desk
// (its item's last description and quantity) with a remark that says so.
bool JournalRemoval(const RemovalNote& note) {
  if (note.journal) return FinishJournalLine(JournalPath(), note.journal->at, note.journal->line);
  JournalEntry entry;
  entry.operation = JournalRemove;
  entry.logName = note.removed.LogName.get();
  entry.description = note.removed.Description.get();
  entry.before = note.removed.Quantity;
  entry.remark = "finished after it was cut short";
  JournalAppend append(JournalPath(), JournalLineAtThisDesk(entry));
  return append.ready() && append.append();
}

enum class Settled { Done, Stale, Failed };

// Completes what the register (now `count` records) lacks of the removal `note` describes: c
// records before, item n, the last record moved into n.
Settled SettleMove(const RemovalNote& note, std::uint64_t count) {
  const std::uint64_t c = note.records;
  const std::uint64_t n = note.item;
  const StockRecord& moved = *note.moved;
  StockRecord at{};
  if (count == c - 1) {
    if (!ReadAt(n, at)) return Settled::Failed;
    return CompareRecords(at, moved) == RecordCopy::Exact ? Settled::Done : Settled::Stale;
  }
  if (count != c) return Settled::Stale;
  StockRecord last{};
  if (!ReadAt(n, at) || !ReadAt(c - 1, last)) return Settled::Failed;
  const RecordCopy lastIs = CompareRecords(last, moved);
  // Not moved yet, or only in part: move it (again), then shorten.
  if (lastIs == RecordCopy::Exact && IsMixOf(at, note.removed, moved))
    return WriteAt(n, moved) && CutTo(c - 1) ? Settled::Done : Settled::Failed;
  // Moved, and the shortening torn by a power cut.
  if (lastIs == RecordCopy::Torn && CompareRecords(at, moved) == RecordCopy::Exact)
    return CutTo(c - 1) ? Settled::Done : Settled::Failed;
  return Settled::Stale;
}

// The same for a removal of the last record, which moves nothing: only the shortening.
Settled SettleLast(const RemovalNote& note, std::uint64_t count) {
  const std::uint64_t c = note.records;
  if (count == c - 1) return Settled::Done;
  if (count != c) return Settled::Stale;
  StockRecord at{};
  if (!ReadAt(note.item, at)) return Settled::Failed;
  if (CompareRecords(at, note.removed) == RecordCopy::None) return Settled::Stale;
  return CutTo(c - 1) ? Settled::Done : Settled::Failed;
}

Settled Settle(const RemovalNote& note) {
  const std::optional<std::uint64_t> count = StockFile.recordCount();
  if (!count) return Settled::Failed;
  return note.moved ? SettleMove(note, *count) : SettleLast(note, *count);
}

}  // namespace

std::string RemovalNoteText(const RemovalNote& note) {
  std::string text(note.journal ? JournalHeader : Header);
  text += "\r\n";
  text += std::to_string(note.records) + '\t' + std::to_string(note.item) + '\t';
  if (IsLogName(note.removed.LogName.view())) text += note.removed.LogName.view();
  text += '\t';
  AppendHex(text, note.removed);
  text += '\t';
  if (note.moved) AppendHex(text, *note.moved);
  if (note.journal) text += '\t' + std::to_string(note.journal->at);
  text += "\r\n";
  if (note.journal) text += note.journal->line + "\r\n";
  return text;
}

std::optional<RemovalNote> ParseRemovalNote(std::string_view text) {
  const std::size_t firstEnd = text.find("\r\n");
  if (firstEnd == std::string_view::npos) return std::nullopt;
  const std::string_view header = text.substr(0, firstEnd);
  const bool withJournal = header == JournalHeader;
  if (!withJournal && header != Header) return std::nullopt;
  std::string_view rest = text.substr(firstEnd + 2);
  const std::size_t end = rest.find("\r\n");
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end + 2);
  std::string_view journalLine;
  if (withJournal) {
    if (!rest.ends_with("\r\n")) return std::nullopt;
    journalLine = rest.substr(0, rest.size() - 2);
    rest = {};
  }
  if (!rest.empty() || line.find_first_of("\r\n") != std::string_view::npos ||
      journalLine.find_first_of("\r\n") != std::string_view::npos)
    return std::nullopt;
  const std::vector<std::string_view> fields = TabFields(line);
  if (fields.size() != (withJournal ? 6U : 5U)) return std::nullopt;
  RemovalNote note;
  const auto records = ParseDecimal<std::uint64_t>(fields[0]);
  const auto item = ParseDecimal<std::uint16_t>(fields[1]);
  const auto removed = ParseHex(fields[3]);
  if (!records || !item || !removed || *item == 0 || *item >= *records) return std::nullopt;
  note.records = *records;
  note.item = *item;
  note.removed = *removed;
  const bool last = *item == *records - 1;
  if (last != fields[4].empty()) return std::nullopt;
  if (!last) {
    note.moved = ParseHex(fields[4]);
    if (!note.moved) return std::nullopt;
  }
  if (withJournal) {
    const auto at = ParseDecimal<std::uint64_t>(fields[5]);
    if (!at || journalLine.empty()) return std::nullopt;
    note.journal = RemovalJournal{*at, std::string(journalLine)};
  }
  return note;
}

std::string RemovalNotePath() {
  return ProgramDir + std::string(RemovalNoteName);
}

bool WriteRemovalNote(const std::string& path, const RemovalNote& note) {
  const std::string text = RemovalNoteText(note);
  FileHandle file =
      FileHandle::openData(path, O_WRONLY | O_CREAT | O_TRUNC, 0644, FileHandle::Links::Refuse);
  if (!file) return false;
  if (!WriteFully(file.fd(), text.data(), text.size()) || os().fsync(file.fd()) != 0) return false;
  if (!file.close()) return false;
  return SyncFolder(ProgramDir);
}

std::optional<RemovalNote> ReadRemovalNote() {
  RemovalNote note;
  if (ReadNote(RemovalNotePath(), note) != NoteFound::Whole) return std::nullopt;
  return note;
}

bool ClearRemovalNote(const std::string& path) {
  if (os().unlink(path) != 0) return errno == ENOENT;
  return SyncFolder(ProgramDir);
}

bool FinishInterruptedRemoval() {
  const std::string path = RemovalNotePath();
  RemovalNote note;
  switch (ReadNote(path, note)) {
    case NoteFound::None:
      return true;
    case NoteFound::Damaged:
      // Cut short while it was written: its removal had not begun.
      ClearRemovalNote(path);
      return true;
    case NoteFound::Failed:
      reporter().error("Error reading database file");
      return false;
    case NoteFound::Whole:
      break;
  }
  if (!StockFile.reopen()) {
    reporter().error("Error reading database file");
    return false;
  }
  const Settled settled = Settle(note);
  if (settled == Settled::Failed) {
    reporter().error("Error writing database file");
    return false;
  }
  if (settled == Settled::Done) {
    const std::string logName = note.removed.LogName.get();
    // Log names are unique, so the removed item's log is nobody's once no record names it; the
    // look costs a read of the register, but only here, after a desk was stopped mid-removal.
    const std::optional<std::uint64_t> count = StockFile.recordCount();
    const std::optional<bool> named =
        count ? AnyRecordNames(logName, *count) : std::optional<bool>();
    if (!named) {
      reporter().error("Error reading database file");
      return false;
    }
    struct stat st {};
    const std::string log = ProgramDir + logName;
    if (!*named && IsLogName(logName) && os().lstat(log, &st) == 0 && !EraseFile(log))
      reporter().error("Error deleting log file");
    // Its journal line, once: the note stays until the journal has it.
    if (!JournalRemoval(note)) {
      reporter().error(JournalFailedText);
      return false;
    }
    // And its lines in the side files (levels, stocktake), as the removal drops them (a failure
    // is reported, and leaves a line that no item has, for the check to find).
    DropRemovedItemLinesLocked(logName);
  }
  ClearRemovalNote(path);
  return true;
}

}  // namespace qb
