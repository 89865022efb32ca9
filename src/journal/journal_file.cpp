#include "journal/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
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

// The whole lines of a file from its last to its first, read a block at a time from its end.
// What follows the last line end (a line cut short) is no line.
class LinesFromTheEnd {
 public:
  LinesFromTheEnd(int fd, off_t size) : fd_(fd), start_(size) {}

  // The line before the one handed over last, without its line end; nothing once the first
  // line was handed over, or when a read fails. Valid until the next call.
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
    std::size_t from = 0;  // where the last line of `held_` begins
    for (;;) {
      const std::size_t before =
          held_.size() >= 3 ? held_.rfind(CrLf, held_.size() - 3) : std::string::npos;
      if (before != std::string::npos) {
        from = before + 2;
        break;
      }
      if (start_ == 0) {
        if (held_.empty()) return std::nullopt;
        break;
      }
      if (!readBlock()) return std::nullopt;
    }
    line_.assign(held_, from, held_.size() - 2 - from);
    held_.resize(from);
    return line_;
  }
  // Whether the line handed over last is the file's first.
  bool atFirst() const { return ended_ && start_ == 0 && held_.empty(); }

 private:
  static constexpr off_t Block = off_t{1} << 16;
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
  off_t start_;         // where the bytes of `held_` begin in the file
  std::string held_;    // bytes not yet handed over; once `ended_`, they end with a line end
  bool ended_ = false;  // the last line end has been found
  std::string line_;
};

}  // namespace

std::string JournalPath() {
  return ProgramDir + std::string(JournalFileName);
}

JournalAppend::JournalAppend(std::string path, std::string_view line) : path_(std::move(path)) {
  struct stat st {};
  if (os().lstat(path_, &st) != 0) {
    missing_ = ready_ = errno == ENOENT;
    bytes_ = JournalHeaderLine() + std::string(CrLf) + std::string(line) + std::string(CrLf);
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
  const bool ended = size_ == 0 || std::string_view(tail, 2) == CrLf;
  bytes_ = ended ? std::string() : std::string(CrLf);
  if (size_ == 0) bytes_ = JournalHeaderLine() + std::string(CrLf);
  bytes_ += line;
  bytes_ += CrLf;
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
                os().fsync(file_.fd()) == 0 && SyncFolderOf(path_);
    if (!appended_) {
      file_.close();
      EraseFile(path_);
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
    return EraseFile(path_);
  }
  return os().ftruncate(file_.fd(), size_) == 0 && os().fsync(file_.fd()) == 0;
}

JournalReadStatus ReadJournal(const std::string& path,
                              const std::function<void(const JournalEntry&)>& onEntry) {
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
    const ssize_t got = os().read(file.fd(), buf, sizeof buf);
    if (got < 0) {
      if (errno == EINTR) continue;
      status.readable = false;
      return status;
    }
    if (got == 0) break;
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
  const std::string fields = "\t" + std::string(operation) + "\t" + std::string(logName) + "\t";
  LinesFromTheEnd lines(file.fd(), size);
  while (const std::optional<std::string_view> line = lines.previous()) {
    if (lines.atFirst() && line->starts_with("Time\t")) break;  // the column names
    if (line->find(fields) == std::string_view::npos) continue;
    std::optional<JournalEntry> e = ParseJournalLine(*line);
    if (e && e->logName == logName && e->operation == operation) return e;
  }
  return std::nullopt;
}

}  // namespace qb
