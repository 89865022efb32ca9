#include "journal/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <utility>

#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/program_dir.h"

namespace qb {

namespace {

constexpr std::string_view CrLf = "\r\n";

FileHandle OpenJournal(const std::string& path, int flags) {
  return FileHandle::openData(path, flags, 0644, FileHandle::Links::Refuse);
}

// Room for the line, where the file system can set it aside; where it has no such call, the
// write itself tells.
bool Reserve(int fd, off_t offset, std::size_t length) {
  if (os().fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, static_cast<off_t>(length)) == 0) return true;
  return errno == EOPNOTSUPP || errno == ENOSYS;
}

// Reads `count` bytes at `offset`; false when the file gives fewer or the read fails.
bool ReadAt(int fd, char* buf, std::size_t count, off_t offset) {
  while (count > 0) {
    const ssize_t got = os().pread(fd, buf, count, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    buf += got;
    count -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

// The whole lines of a file that hold a given text, from the last to the first, read a block at a
// time from the file's end. What follows the last line end (a line cut short) is no line.
class LinesFromTheEnd {
 public:
  // `part` holds no line end.
  LinesFromTheEnd(int fd, off_t size, std::string_view part)
      : fd_(fd), start_(size), part_(part), searcher_(part_.begin(), part_.end()) {}

  // The last line that holds the text, before the one handed over last, without its line end;
  // nothing once there is none, or when a read fails. Valid until the next call.
  std::optional<std::string_view> previous() {
    while (!ended_) {
      const std::size_t end = held_.rfind(CrLf);
      if (end != std::string::npos) {
        held_.resize(end + 2);
        ended_ = true;
      } else if (!readBlock()) {
        return std::nullopt;
      }
    }
    for (;;) {
      // From `whole` on, `held_` is whole lines; before it, the end of a line whose start has
      // not been read yet.
      const std::size_t first = held_.find(CrLf);
      const std::size_t whole = start_ == 0 ? 0 : first + 2;
      const std::size_t at = lastPart(whole);
      if (at != std::string::npos) {
        const std::size_t before = held_.rfind(CrLf, at);
        const std::size_t from = before == std::string::npos || before < whole ? whole : before + 2;
        line_.assign(held_, from, held_.find(CrLf, at) - from);
        held_.resize(from);
        return line_;
      }
      // No line from `whole` on holds it.
      held_.resize(whole);
      if (!readBlock()) return std::nullopt;
    }
  }
  // Whether the line handed over last is the file's first.
  bool atFirst() const { return start_ == 0 && held_.empty(); }

 private:
  static constexpr off_t Block = off_t{1} << 16;

  // Where the text stands last in `held_` from `from` on; npos when it does not.
  std::size_t lastPart(std::size_t from) const {
    std::size_t last = std::string::npos;
    auto it = held_.begin() + static_cast<std::ptrdiff_t>(from);
    while ((it = std::search(it, held_.end(), searcher_)) != held_.end()) {
      last = static_cast<std::size_t>(it - held_.begin());
      ++it;
    }
    return last;
  }
  // Puts the block before `held_` in front of it; false at the file's start or when the read
  // fails.
  bool readBlock() {
    if (start_ == 0) return false;
    const off_t length = std::min(start_, Block);
    std::string block(static_cast<std::size_t>(length), '\0');
    if (!ReadAt(fd_, block.data(), block.size(), start_ - length)) return false;
    start_ -= length;
    held_.insert(0, block);
    return true;
  }

  int fd_;
  off_t start_;  // where the bytes of `held_` begin in the file
  std::string part_;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher_;
  std::string held_;    // bytes not yet passed; once `ended_`, they end with a line end
  bool ended_ = false;  // the last line end has been found
  std::string line_;
};

}  // namespace

std::string JournalPath() {
  return ProgramDir + std::string(JournalFileName);
}

std::string JournalBytesAt(off_t size, std::string_view lastTwo, std::string_view line) {
  std::string bytes;
  if (size == 0)
    bytes = JournalHeaderLine() + std::string(CrLf);
  else if (!lastTwo.ends_with(CrLf))
    bytes = CrLf;
  bytes += line;
  bytes += CrLf;
  return bytes;
}

JournalAppend::JournalAppend(std::string path, std::string_view line) : path_(std::move(path)) {
  struct stat st {};
  if (os().lstat(path_, &st) != 0) {
    missing_ = ready_ = errno == ENOENT;
    bytes_ = JournalBytesAt(0, {}, line);
    lineAt_ = static_cast<off_t>(bytes_.size() - line.size() - CrLf.size());
    // Made now, so that append and takeBack allocate nothing: a removal's line goes in between
    // its note and the register's change.
    folder_ = path_.substr(0, path_.rfind('/') + 1);
    if (folder_.empty()) folder_ = ".";
    return;
  }
  if (!S_ISREG(st.st_mode)) return;
  file_ = OpenJournal(path_, O_RDWR | O_APPEND);
  if (!file_) return;
  size_ = os().fileSize(file_.fd());
  if (size_ < 0) return;
  // A last line without its line end was cut short: the new line must not join it.
  char tail[2] = {'\r', '\n'};
  const std::size_t want = size_ >= 2 ? 2 : static_cast<std::size_t>(size_);
  if (want > 0 && os().pread(file_.fd(), tail + 2 - want, want, size_ - static_cast<off_t>(want)) !=
                      static_cast<ssize_t>(want))
    return;
  bytes_ = JournalBytesAt(size_, std::string_view(tail, 2), line);
  lineAt_ = size_ + static_cast<off_t>(bytes_.size() - line.size() - CrLf.size());
  ready_ = Reserve(file_.fd(), size_, bytes_.size());
}

bool JournalAppend::append() {
  if (!ready_) return false;
  ready_ = false;  // one line, once
  if (missing_) {
    // O_EXCL: a journal that came meanwhile is never emptied, nor erased by a take-back.
    file_ = OpenJournal(path_, O_RDWR | O_CREAT | O_EXCL | O_APPEND);
    if (!file_) return false;
    appended_ = WriteFully(file_.fd(), bytes_.data(), bytes_.size()) &&
                os().fsync(file_.fd()) == 0 && SyncFolder(folder_);
    if (!appended_) {
      file_.close();
      if (os().unlink(path_) == 0) SyncFolder(folder_);
    }
    return appended_;
  }
  appended_ = WriteFully(file_.fd(), bytes_.data(), bytes_.size()) && os().fsync(file_.fd()) == 0;
  if (!appended_) {
    // Best effort: the failure is reported either way.
    if (os().ftruncate(file_.fd(), size_) == 0) os().fsync(file_.fd());
  }
  return appended_;
}

bool JournalAppend::takeBack() {
  if (!appended_) return true;
  appended_ = false;
  if (missing_) {
    file_.close();
    return os().unlink(path_) == 0 && SyncFolder(folder_);
  }
  return os().ftruncate(file_.fd(), size_) == 0 && os().fsync(file_.fd()) == 0;
}

JournalReadStatus ReadJournal(const std::string& path,
                              const std::function<void(const JournalEntry&)>& onEntry,
                              std::uint64_t limit) {
  JournalReadStatus status;
  FileHandle file = OpenJournal(path, O_RDONLY);
  if (!file) {
    status.readable = errno == ENOENT;
    return status;
  }
  std::string pending;  // the start of a line whose end has not been read yet
  std::size_t lineNo = 0;
  char buf[1 << 16];
  for (;;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buf, limit));
    const ssize_t got = want == 0 ? 0 : os().read(file.fd(), buf, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      status.readable = false;
      return status;
    }
    if (got == 0) break;
    limit -= static_cast<std::uint64_t>(got);
    pending.append(buf, static_cast<std::size_t>(got));
    std::size_t at = 0;
    for (std::size_t end = pending.find(CrLf, at); end != std::string::npos;
         at = end + 2, end = pending.find(CrLf, at)) {
      ++lineNo;
      const std::string_view line(pending.data() + at, end - at);
      if (lineNo == 1 && line.starts_with("Time\t")) continue;
      if (const std::optional<JournalEntry> e = ParseJournalLine(line))
        onEntry(*e);
      else
        status.damaged.push_back(lineNo);
    }
    pending.erase(0, at);
  }
  // What is left has no line end: a line cut short, skipped.
  if (!pending.empty()) status.cutShort = lineNo + 1;
  return status;
}

std::optional<JournalEntry> LastJournalEntry(const std::string& path, std::string_view logName,
                                             std::string_view operation) {
  // Read from the end backwards: the entry looked for is most often among the last lines (a
  // count a few days ago), and the dialog that shows it should not wait on a read of a journal of
  // years. Only a line that holds the operation and the item side by side as fields is parsed;
  // it is the entry looked for when those are its own two fields.
  FileHandle file = OpenJournal(path, O_RDONLY);
  if (!file) return std::nullopt;
  const off_t size = os().fileSize(file.fd());
  if (size < 0) return std::nullopt;
  // No journal line holds a line end in a field.
  if (logName.find_first_of("\r\n") != std::string_view::npos ||
      operation.find_first_of("\r\n") != std::string_view::npos)
    return std::nullopt;
  const std::string fields = "\t" + std::string(operation) + "\t" + std::string(logName) + "\t";
  LinesFromTheEnd lines(file.fd(), size, fields);
  while (const std::optional<std::string_view> line = lines.previous()) {
    if (lines.atFirst() && line->starts_with("Time\t")) break;  // the column names
    std::optional<JournalEntry> e = ParseJournalLine(*line);
    if (e && e->logName == logName && e->operation == operation) return e;
  }
  return std::nullopt;
}

}  // namespace qb
