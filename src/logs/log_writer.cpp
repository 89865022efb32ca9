#include "logs/log_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "logs/log_changes.h"
#include "logs/text_helpers.h"
#include "stock/log_name.h"
#include "stock/stock_file.h"
#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {

namespace {

constexpr std::string_view CrLf = "\r\n";
constexpr char CtrlZ = 26;
constexpr std::size_t CtrlZWindow = 128;

std::string RightAligned(long value, std::size_t width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*ld", static_cast<int>(width), value);
  return buf;
}

// A log is a regular file of the folder itself: never a link that may lead elsewhere.
FileHandle OpenLog(const std::string& path, int flags) {
  return FileHandle::openData(path, flags, 0644, FileHandle::Links::Refuse);
}

// The bytes before the Ctrl+Z window that the line-end rule looks at.
constexpr std::size_t LineEndContext = 2;

// Room for bytes still to be written may be set aside on most file systems; where it cannot
// (the file system has no such call), the line is written without, and a failed write is taken
// back.
bool Reserve(int fd, off_t offset, std::size_t length) {
  if (os().fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, static_cast<off_t>(length)) == 0) return true;
  return errno == EOPNOTSUPP || errno == ENOSYS;
}

}  // namespace

std::string LogTitleLine(std::string_view description) {
  return CenterText(description, LogWidth);
}

std::string LogHeadingLine() {
  return PadRight("Date", 10) + std::string(4, ' ') + PadRight("Description", 25) +
         std::string(10, ' ') + "In" + std::string(9, ' ') + "Out" + std::string(5, ' ') +
         "Balance";
}

std::string LogRuleLine() {
  return std::string(LogWidth, '-');
}

std::string LogHeader(std::string_view description) {
  std::string out;
  for (const std::string& line :
       {LogTitleLine(description), std::string(), LogHeadingLine(), LogRuleLine()}) {
    out += line;
    out += CrLf;
  }
  return out;
}

std::string FormatLogLine(const MovementEntryData& entry, Direction direction) {
  const std::string blanks8(8, ' ');
  const std::string quantity = RightAligned(entry.Quantity, 8);
  const std::string gap(4, ' ');
  const bool in = direction == Direction::In;
  return entry.Date + gap + PadRight(entry.Remark, 25) + gap + (in ? quantity : blanks8) + gap +
         (in ? blanks8 : quantity) + gap + RightAligned(entry.Balance, 8);
}

bool NeedsLineEndBefore(std::string_view text) {
  return !text.empty() && !text.ends_with('\r') && !text.ends_with(CrLf);
}

LogAppend::LogAppend(std::string path, std::string_view line)
    : path_(std::move(path)), lineSize_(line.size() + CrLf.size()) {
  struct stat st {};
  if (os().lstat(path_, &st) != 0) {
    // A missing log is made by append, after the change it records is stored.
    missing_ = ready_ = errno == ENOENT;
    bytes_ = std::string(line) + std::string(CrLf);
    return;
  }
  // Anything but a regular file (a FIFO, a device, a folder, a socket, a link) is not even
  // opened for writing; the open checks again what it gets.
  if (!S_ISREG(st.st_mode)) return;
  log_ = OpenLog(path_, O_RDWR | O_APPEND);
  if (!log_) return;
  const int fd = log_.fd();
  const off_t size = os().fileSize(fd);
  if (size < 0) return;
  const auto window = static_cast<off_t>(CtrlZWindow + LineEndContext);
  const off_t start = size > window ? size - window : 0;
  char tail[CtrlZWindow + LineEndContext];
  const auto want = static_cast<std::size_t>(size - start);
  if (want > 0 && (os().lseek(fd, start, SEEK_SET) < 0 ||
                   ReadFully(fd, tail, want) != static_cast<ssize_t>(want)))
    return;
  const std::size_t searched = want > CtrlZWindow ? want - CtrlZWindow : 0;
  const void* hit = std::memchr(tail + searched, CtrlZ, want - searched);
  const std::size_t kept =
      hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - tail) : want;
  kept_ = start + static_cast<off_t>(kept);
  cutTail_.assign(tail + kept, want - kept);
  // Before a window that does not reach the file's start there is more text, and the window
  // keeps at least LineEndContext bytes of it: the rule sees all it looks at.
  bytes_ = NeedsLineEndBefore(std::string_view(tail, kept)) ? std::string(CrLf) : std::string();
  bytes_ += line;
  bytes_ += CrLf;
  ready_ = Reserve(fd, kept_, bytes_.size());
}

off_t LogAppend::lineAt(std::string_view description) const {
  if (missing_) return static_cast<off_t>(LogHeader(description).size());
  // bytes_ is the line end put first (if any), the line, CR LF.
  return kept_ + static_cast<off_t>(bytes_.size() - lineSize_);
}

bool LogAppend::appendTo(int fd) {
  // Nothing is put back when the cut itself fails: the log is as it was.
  if (!cutTail_.empty() && os().ftruncate(fd, kept_) != 0) return false;
  if (!WriteFully(fd, bytes_.data(), bytes_.size()) || os().fsync(fd) != 0) {
    putBack(fd);
    return false;
  }
  return true;
}

void LogAppend::putBack(int fd) {
  // Best effort: the failure that led here is reported either way.
  if (os().ftruncate(fd, kept_) != 0) return;
  if (!cutTail_.empty()) WriteFully(fd, cutTail_.data(), cutTail_.size());
  os().fsync(fd);
}

bool LogAppend::append(std::string_view description) {
  if (!ready_) return false;
  ready_ = false;  // one line, once
  bool ok = false;
  if (missing_) {
    // O_EXCL: a log that came meanwhile is never emptied, nor erased below.
    FileHandle log = OpenLog(path_, O_RDWR | O_CREAT | O_EXCL | O_APPEND);
    if (log) {
      const std::string header = LogHeader(description);
      // The header and the folder entry are on the disk before the first line goes in.
      ok = WriteFully(log.fd(), header.data(), header.size()) && os().fsync(log.fd()) == 0 &&
           SyncFolderOf(path_) && WriteFully(log.fd(), bytes_.data(), bytes_.size()) &&
           os().fsync(log.fd()) == 0;
      ok = log.close() && ok;
      if (!ok) EraseFile(path_);
    }
  } else {
    ok = appendTo(log_.fd());
    const bool closed = log_.close();
    if (ok && !closed) {
      // The line may be on the disk although the close failed: it is taken back all the same.
      FileHandle again = OpenLog(path_, O_RDWR | O_APPEND);
      if (again) putBack(again.fd());
      ok = false;
    }
  }
  // Open windows on the log take in the new line (or see what a failed step left) at once.
  AnnounceLogChange(path_);
  appended_ = ok;
  return ok;
}

bool LogAppend::takeBack() {
  if (!appended_) return true;
  appended_ = false;
  bool ok = false;
  if (missing_) {
    ok = EraseFile(path_);
  } else {
    FileHandle again = OpenLog(path_, O_RDWR | O_APPEND);
    if (again) {
      ok = os().ftruncate(again.fd(), kept_) == 0 &&
           (cutTail_.empty() || WriteFully(again.fd(), cutTail_.data(), cutTail_.size())) &&
           os().fsync(again.fd()) == 0;
      ok = again.close() && ok;
    }
  }
  AnnounceLogChange(path_);
  return ok;
}

bool AppendToLog(const std::string& path, std::string_view description, std::string_view line) {
  LogAppend append(path, line);
  const bool ok = append.append(description);
  if (!ok) reporter().error("Could not access log file");
  return ok;
}

void AppendMovement(std::uint16_t n, const MovementEntryData& entry, Direction direction) {
  if (!ReadRecord(n)) return;
  const std::string logName = WorkRecord.LogName.get();
  if (!IsLogName(logName)) {
    reporter().error("Could not access log file");
    return;
  }
  AppendToLog(ProgramDir + logName, WorkRecord.Description.view(), FormatLogLine(entry, direction));
}

}  // namespace qb
