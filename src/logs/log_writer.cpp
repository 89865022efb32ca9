#include "logs/log_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "logs/log_changes.h"
#include "logs/movement_entry.h"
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

// Cuts the file open as `fd` at the first Ctrl+Z in its last 128 bytes, and tells whether the
// text left ends inside a line (its last byte is not LF), so that the next line needs a line end
// first. False when a step fails.
bool CutAtCtrlZ(int fd, bool& endsInsideALine) {
  endsInsideALine = false;
  const off_t size = os().fileSize(fd);
  if (size < 0) return false;
  // One byte more than the window: the byte before a Ctrl+Z at the window's start.
  const auto window = static_cast<off_t>(CtrlZWindow) + 1;
  const off_t start = size > window ? size - window : 0;
  char tail[CtrlZWindow + 1];
  const auto want = static_cast<std::size_t>(size - start);
  if (want == 0) return true;
  if (os().lseek(fd, start, SEEK_SET) < 0) return false;
  if (ReadFully(fd, tail, want) != static_cast<ssize_t>(want)) return false;
  const std::size_t searched = want > CtrlZWindow ? want - CtrlZWindow : 0;
  const void* hit = std::memchr(tail + searched, CtrlZ, want - searched);
  const std::size_t kept =
      hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - tail) : want;
  endsInsideALine = kept > 0 && tail[kept - 1] != '\n';
  if (!hit) return true;
  return os().ftruncate(fd, start + static_cast<off_t>(kept)) == 0;
}

// Creates the missing log with its header, on the disk with its folder entry before the first
// line goes in. False when it cannot be created, written or synced.
bool CreateLog(const std::string& path, std::string_view description) {
  // O_EXCL: a log that exists but could not be opened for reading is never emptied.
  FileHandle log = OpenLog(path, O_WRONLY | O_CREAT | O_EXCL);
  if (!log) return false;
  const std::string header = LogHeader(description);
  const bool written =
      WriteFully(log.fd(), header.data(), header.size()) && os().fsync(log.fd()) == 0;
  return log.close() && written && SyncFolderOf(path);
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

std::string FormatLogLine(int direction) {
  const std::string blanks8(8, ' ');
  const std::string quantity = RightAligned(MovementEntry.Quantity, 8);
  const std::string gap(4, ' ');
  const bool in = direction == In;
  return MovementEntry.Date + gap + PadRight(MovementEntry.Remark, 25) + gap +
         (in ? quantity : blanks8) + gap + (in ? blanks8 : quantity) + gap +
         RightAligned(MovementEntry.Balance, 8);
}

bool AppendToLog(const std::string& path, std::string_view description, std::string_view line) {
  // Only the log's existence matters here: a log that cannot be opened for reading is created.
  bool ok = OpenLog(path, O_RDONLY).isOpen() || CreateLog(path, description);
  if (ok) {
    FileHandle log = OpenLog(path, O_RDWR | O_APPEND);
    if (!log) {
      ok = false;
    } else {
      bool endsInsideALine = false;
      ok = CutAtCtrlZ(log.fd(), endsInsideALine);
      // A new line starts on a line of its own, also after text that an editor left unended.
      std::string bytes(endsInsideALine ? CrLf : "");
      bytes += line;
      bytes += CrLf;
      const off_t before = ok ? os().fileSize(log.fd()) : -1;
      if (ok && !WriteFully(log.fd(), bytes.data(), bytes.size())) {
        // A line written in part (a full disk) would run into the next one: take it back.
        if (before >= 0) os().ftruncate(log.fd(), before);
        ok = false;
      }
      // The movement is shown as done once its line is on the disk.
      ok = ok && os().fsync(log.fd()) == 0;
      ok = log.close() && ok;
    }
  }
  // Open windows on the log take in the new line (or see what a failed step left) at once.
  AnnounceLogChange(path);
  if (!ok) reporter().error("Could not access log file");
  return ok;
}

void AppendMovement(std::uint16_t n, int direction) {
  if (!ReadRecord(n)) return;
  const std::string logName = WorkRecord.LogName.get();
  if (!IsLogName(logName)) {
    reporter().error("Could not access log file");
    return;
  }
  AppendToLog(ProgramDir + logName, WorkRecord.Description.view(), FormatLogLine(direction));
}

}  // namespace qb
