#include "journal/journal_finish.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "journal/journal_file.h"
#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/os.h"

namespace qb {

namespace {

constexpr std::string_view CrLf = "\r\n";

// Whether `found` is the start of `meant` as a write cut short leaves it: each byte the one meant,
// or zero where a power cut left the file's new end unwritten.
bool IsCutShortOf(std::string_view found, std::string_view meant) {
  if (found.size() > meant.size()) return false;
  for (std::size_t i = 0; i < found.size(); ++i)
    if (found[i] != meant[i] && found[i] != '\0') return false;
  return true;
}

bool ReadAt(int fd, off_t at, std::string& out, std::size_t count) {
  out.assign(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got =
        os().pread(fd, out.data() + done, count - done, at + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// Appends `line` as any change's line goes in.
bool AppendLine(const std::string& path, std::string_view line) {
  JournalAppend append(path, line);
  return append.ready() && append.append();
}

}  // namespace

bool FinishJournalLine(const std::string& path, std::uint64_t at, std::string_view line) {
  FileHandle file = FileHandle::openData(path, O_RDWR, 0644, FileHandle::Links::Refuse);
  if (!file) return errno == ENOENT && AppendLine(path, line);
  const off_t size = os().fileSize(file.fd());
  if (size < 0) return false;
  // Cut back by hand since (or a size no journal had): the line goes in as any line.
  if (static_cast<std::uint64_t>(size) < at) return AppendLine(path, line);
  const auto offset = static_cast<off_t>(at);
  // The bytes the desk meant to write at `at`, made as it made them.
  char lastTwo[2] = {'\r', '\n'};
  const std::size_t before = offset >= 2 ? 2 : static_cast<std::size_t>(offset);
  std::string read;
  if (before > 0) {
    if (!ReadAt(file.fd(), offset - static_cast<off_t>(before), read, before)) return false;
    read.copy(lastTwo + 2 - before, before);
  }
  const std::string meant = JournalBytesAt(offset, std::string_view(lastTwo, 2), line);
  std::string written;
  if (!ReadAt(file.fd(), offset, written, static_cast<std::size_t>(size - offset))) return false;
  if (written == meant) return true;
  if (IsCutShortOf(written, meant)) {
    // The desk's own write, cut short: made whole, in its place.
    return os().ftruncate(file.fd(), offset) == 0 && os().lseek(file.fd(), offset, SEEK_SET) >= 0 &&
           WriteFully(file.fd(), meant.data(), meant.size()) && os().fsync(file.fd()) == 0;
  }
  // Lines follow that the desk did not write: the line may be among them.
  if (written.starts_with(meant) ||
      written.find(std::string(CrLf) + std::string(line) + std::string(CrLf)) != std::string::npos)
    return true;
  file.close();
  return AppendLine(path, line);
}

std::string JournalLineAtThisDesk(JournalEntry entry) {
  const Desk desk = os().desk();
  entry.time = IsoTime(os().localTime());
  entry.login = DeskText(desk.login);
  entry.host = DeskText(desk.host);
  return FormatJournalLine(entry);
}

}  // namespace qb
