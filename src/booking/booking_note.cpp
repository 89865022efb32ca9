#include "booking/booking_note.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "journal/journal_file.h"
#include "logs/log_changes.h"
#include "logs/log_writer.h"
#include "stock/log_name.h"
#include "stock/note_fields.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "stock/stock_record.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/program_dir.h"
#include "sys/reporter.h"

namespace qb {

namespace {

constexpr std::string_view Header =
    "Item\tLog\tBefore\tAfter\tLog size\tLog line at\tJournal size\tJournal line at\tLog "
    "line\tJournal line";
constexpr std::string_view CrLf = "\r\n";
constexpr std::size_t FieldCount = 10;
// Larger than any note: two lines of at most a few hundred bytes, doubled.
constexpr std::size_t MaxNoteSize = 8192;

std::string SizeText(const std::optional<off_t>& size) {
  return size ? std::to_string(*size) : std::string();
}

FileHandle OpenNote(const std::string& path, int flags) {
  return FileHandle::openData(path, flags, 0644, FileHandle::Links::Refuse);
}

enum class NoteFound { None, Whole, Damaged, Failed };

NoteFound ReadNote(const std::string& path, BookingNote& note, FileHandle& file, int mode) {
  file = OpenNote(path, mode);
  if (!file) {
    // A link, a FIFO, a folder: nothing a booking of ours wrote.
    if (errno == ENOENT || errno == ELOOP || errno == EINVAL || errno == EISDIR)
      return NoteFound::None;
    return NoteFound::Failed;
  }
  std::string text(MaxNoteSize + 1, '\0');
  const ssize_t got = ReadFully(file.fd(), text.data(), text.size());
  if (got < 0) return NoteFound::Failed;
  if (got == 0) return NoteFound::None;  // cleared
  text.resize(static_cast<std::size_t>(got));
  const std::optional<BookingNote> parsed = ParseBookingNote(text);
  if (!parsed) return NoteFound::Damaged;
  note = *parsed;
  return NoteFound::Whole;
}

bool ReadAt(int fd, std::string& out, std::size_t count, off_t offset) {
  out.assign(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got =
        os().pread(fd, out.data() + done, count - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

enum class LineThere { Yes, No, Failed };

// Whether the file at `path` holds `line` + CR LF at `at`. A missing file does not.
LineThere HoldsLineAt(const std::string& path, std::string_view line, off_t at) {
  const FileHandle file = OpenNote(path, O_RDONLY);
  if (!file) return errno == ENOENT ? LineThere::No : LineThere::Failed;
  const off_t size = os().fileSize(file.fd());
  if (size < 0) return LineThere::Failed;
  const std::string want = std::string(line) + std::string(CrLf);
  if (size < at + static_cast<off_t>(want.size())) return LineThere::No;
  std::string got;
  if (!ReadAt(file.fd(), got, want.size(), at)) return LineThere::Failed;
  return got == want ? LineThere::Yes : LineThere::No;
}

enum class Redone { Yes, Left, Failed };

// Puts `line` + CR LF into the file at `path` where the note says it goes, as the interrupted
// append would have: after the file's first `size` bytes (its size before the line, once cut at
// its Ctrl+Z), following the line end that went before it (`lineAt` - `size` bytes: none, a CR LF,
// or the `header` of a file that was empty), or, in a file that was missing (no size), after
// `header`. What a crash left of the append (the line cut short, the Ctrl+Z tail not yet cut) is
// cut away first; a file longer than the append could have left is left as it is (another copy
// wrote to it since): Left. The file is synced, and its folder when it is made here.
Redone RedoLine(const std::string& path, const std::optional<off_t>& size, off_t lineAt,
                std::string_view line, std::string_view header) {
  std::string bytes;
  const off_t from = size.value_or(0);
  const off_t before = lineAt - from;
  if (!size || (from == 0 && before == static_cast<off_t>(header.size())))
    bytes = header;
  else if (before == static_cast<off_t>(CrLf.size()))
    bytes = CrLf;
  else if (before != 0)
    return Redone::Left;
  bytes += line;
  bytes += CrLf;
  struct stat st {};
  const bool exists = os().lstat(path, &st) == 0;
  if (!exists && errno != ENOENT) return Redone::Failed;
  if (exists && !S_ISREG(st.st_mode)) return Redone::Failed;
  // The line end put first, the line, and a Ctrl+Z tail of up to 128 bytes.
  if (exists && st.st_size > from + static_cast<off_t>(bytes.size() + 128)) return Redone::Left;
  const FileHandle file = OpenNote(path, O_RDWR | O_CREAT);
  if (!file || os().ftruncate(file.fd(), from) != 0 || os().lseek(file.fd(), from, SEEK_SET) < 0 ||
      !WriteFully(file.fd(), bytes.data(), bytes.size()) || os().fsync(file.fd()) != 0)
    return Redone::Failed;
  return exists || SyncFolder(ProgramDir) ? Redone::Yes : Redone::Failed;
}

enum class Finish { Done, Stale, Failed };

// Completes what the register, the log and the journal lack of the booking `note` describes;
// reports its own failures.
Finish Complete(const BookingNote& note) {
  const std::optional<std::uint64_t> count =
      StockFile.reopen() ? StockFile.recordCount() : std::nullopt;
  std::string bytes;
  if (!count || (note.item < *count && !ReadAt(StockFile.fd(), bytes, RecordSize,
                                               static_cast<off_t>(note.item * RecordSize)))) {
    reporter().error("Error reading database file");
    return Finish::Failed;
  }
  if (note.item >= *count) return Finish::Stale;
  StockRecord record{};
  std::memcpy(&record, bytes.data(), RecordSize);
  if (record.LogName.view() != note.logName || !IsLogName(note.logName)) return Finish::Stale;
  const std::string log = ProgramDir + note.logName;
  const LineThere logged = HoldsLineAt(log, note.logLine, note.logLineAt);
  if (logged == LineThere::Failed) {
    reporter().error("Could not access log file");
    return Finish::Failed;
  }
  // The record still as before: the booking never reached it, so it never began. A booking of
  // nothing (a count that found the book right) leaves the record as it was either way: its log
  // line tells whether it went on.
  const bool recorded =
      record.Quantity == note.after && (note.before != note.after || logged == LineThere::Yes);
  if (!recorded) return Finish::Stale;
  if (logged == LineThere::No) {
    const Redone redone = RedoLine(log, note.logSize, note.logLineAt, note.logLine,
                                   LogHeader(record.Description.view()));
    if (redone == Redone::Failed) {
      reporter().error("Could not access log file");
      return Finish::Failed;
    }
    AnnounceLogChange(log);
    if (redone == Redone::Left) return Finish::Stale;
  }
  const std::string journal = JournalPath();
  const LineThere journaled = HoldsLineAt(journal, note.journalLine, note.journalLineAt);
  const Redone redone = journaled == LineThere::Yes ? Redone::Yes
                        : journaled == LineThere::No
                            ? RedoLine(journal, note.journalSize, note.journalLineAt,
                                       note.journalLine, JournalHeaderLine() + std::string(CrLf))
                            : Redone::Failed;
  if (redone == Redone::Failed) {
    reporter().error(std::string(JournalFailedText));
    return Finish::Failed;
  }
  return Finish::Done;
}

}  // namespace

std::string BookingNoteText(const BookingNote& note) {
  std::string text(Header);
  text += CrLf;
  text += std::to_string(note.item) + '\t' + note.logName + '\t' + std::to_string(note.before) +
          '\t' + std::to_string(note.after) + '\t' + SizeText(note.logSize) + '\t' +
          std::to_string(note.logLineAt) + '\t' + SizeText(note.journalSize) + '\t' +
          std::to_string(note.journalLineAt) + '\t' + Hex(note.logLine) + '\t' +
          Hex(note.journalLine);
  text += CrLf;
  return text;
}

std::optional<BookingNote> ParseBookingNote(std::string_view text) {
  const std::size_t firstEnd = text.find(CrLf);
  if (firstEnd == std::string_view::npos || text.substr(0, firstEnd) != Header) return std::nullopt;
  std::string_view line = text.substr(firstEnd + 2);
  if (!line.ends_with(CrLf)) return std::nullopt;
  line.remove_suffix(2);
  if (line.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  const std::vector<std::string_view> f = TabFields(line);
  if (f.size() != FieldCount) return std::nullopt;
  BookingNote note;
  const auto item = ParseDecimal<std::uint16_t>(f[0]);
  const auto before = ParseDecimal<std::int16_t>(f[2]);
  const auto after = ParseDecimal<std::int16_t>(f[3]);
  const auto logAt = ParseDecimal<off_t>(f[5]);
  const auto journalAt = ParseDecimal<off_t>(f[7]);
  auto logLine = Unhex(f[8]);
  auto journalLine = Unhex(f[9]);
  if (!item || *item == 0 || !IsLogName(f[1]) || !before || !after || !logAt || !journalAt ||
      !logLine || !journalLine)
    return std::nullopt;
  note.item = *item;
  note.logName = f[1];
  note.before = *before;
  note.after = *after;
  note.logLineAt = *logAt;
  note.journalLineAt = *journalAt;
  note.logLine = std::move(*logLine);
  note.journalLine = std::move(*journalLine);
  if (!f[4].empty()) {
    note.logSize = ParseDecimal<off_t>(f[4]);
    if (!note.logSize) return std::nullopt;
  }
  if (!f[6].empty()) {
    note.journalSize = ParseDecimal<off_t>(f[6]);
    if (!note.journalSize) return std::nullopt;
  }
  return note;
}

std::string BookingNotePath() {
  return ProgramDir + std::string(BookingNoteName);
}

bool BookingNoteFile::write(const std::string& path, const BookingNote& note) {
  const std::string text = BookingNoteText(note);
  struct stat st {};
  const bool isNew = os().lstat(path, &st) != 0 && errno == ENOENT;
  file_ = OpenNote(path, O_RDWR | O_CREAT);
  if (!file_) return false;
  // Written over the cleared file, then cut to its length: a note cut short by a crash is no
  // note, and its record was never written.
  if (os().lseek(file_.fd(), 0, SEEK_SET) < 0 ||
      !WriteFully(file_.fd(), text.data(), text.size()) ||
      os().ftruncate(file_.fd(), static_cast<off_t>(text.size())) != 0 ||
      os().fsync(file_.fd()) != 0)
    return false;
  return !isNew || SyncFolder(ProgramDir);
}

bool BookingNoteFile::clear() {
  return file_ && os().ftruncate(file_.fd(), 0) == 0;
}

std::optional<BookingNote> ReadBookingNote() {
  BookingNote note;
  FileHandle file;
  if (ReadNote(BookingNotePath(), note, file, O_RDONLY) != NoteFound::Whole) return std::nullopt;
  return note;
}

bool FinishInterruptedBooking() {
  const std::string path = BookingNotePath();
  BookingNote note;
  FileHandle file;
  switch (ReadNote(path, note, file, O_RDWR)) {
    case NoteFound::None:
      return true;
    case NoteFound::Damaged:
      reporter().error("The booking note " + path + " is damaged and was dropped.");
      if (os().ftruncate(file.fd(), 0) != 0) {
        reporter().error("Error writing database file");
        return false;
      }
      return true;
    case NoteFound::Failed:
      reporter().error("Error reading database file");
      return false;
    case NoteFound::Whole:
      break;
  }
  if (Complete(note) == Finish::Failed) return false;
  if (os().ftruncate(file.fd(), 0) != 0 || os().fsync(file.fd()) != 0) {
    reporter().error("Error writing database file");
    return false;
  }
  return true;
}

bool FinishBookingAtStart() {
  const ExclusiveLock lock;
  return lock && FinishInterruptedBooking();
}

}  // namespace qb
