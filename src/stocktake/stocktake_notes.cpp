#include "stocktake/stocktake_notes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "side_files/side_table.h"
#include "stocktake/iso_seconds.h"
#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"

namespace qb {
namespace {

constexpr std::string_view CrLf = "\r\n";
constexpr std::size_t BeganColumn = 1;
// As much of the file's start as tells it from a file made anew in its place: the first line and
// the first count's line, which holds when its stocktake began.
constexpr std::size_t PrefixBytes = 256;

// The bytes [offset, offset + length) of `fd`; nothing when they cannot all be read.
std::optional<std::string> ReadAt(int fd, off_t offset, std::size_t length) {
  std::string bytes(length, '\0');
  std::size_t got = 0;
  while (got < length) {
    const ssize_t n =
        os().pread(fd, bytes.data() + got, length - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

// The length of `bytes` up to the end of its last whole line (0 when it has none).
std::size_t WholeLines(std::string_view bytes) {
  const std::size_t lf = bytes.rfind('\n');
  return lf == std::string_view::npos ? 0 : lf + 1;
}

}  // namespace

StocktakeNotes::StocktakeNotes(std::string began)
    : path_(StocktakeFilePath()), began_(std::move(began)), beganAt_(IsoSeconds(began_)) {}

bool StocktakeNotes::note(std::string_view logName, const std::string& when) {
  if (!catchUp()) return false;
  const bool ours = heldAt_ && beganAt_ && *heldAt_ == *beganAt_;
  if (heldAt_ && beganAt_ && *heldAt_ > *beganAt_) return true;  // a later one is on record
  if (ours && held_.counted.contains(std::string(logName))) return true;
  const std::string line = lineOf(logName, when);
  if (ours && appendable_ && !line.empty()) {
    if (!append(line)) return false;
    take(std::string(logName));
    return true;
  }
  return rewrite(logName, when);
}

std::vector<std::string> StocktakeNotes::takeNewlyCounted() {
  return std::exchange(newlyCounted_, {});
}

void StocktakeNotes::take(const std::string& logName) {
  if (held_.counted.insert(logName).second) newlyCounted_.push_back(logName);
}

void StocktakeNotes::hold(StocktakeProgress progress) {
  held_ = std::move(progress);
  heldAt_ = IsoSeconds(held_.began);
  newlyCounted_.assign(held_.counted.begin(), held_.counted.end());
}

bool StocktakeNotes::catchUp() {
  FileHandle file = FileHandle::openData(path_, O_RDONLY, 0644, FileHandle::Links::Refuse);
  if (!file) {
    if (errno != ENOENT) {
      reporter().error("Could not open " + MessagePath(path_));
      return false;
    }
    known_ = true;
    there_ = false;
    if (!held_.began.empty()) hold({});
    header_.clear();
    appendable_ = false;
    read_ = size_ = 0;
    return true;
  }
  struct stat st {};
  if (os().fstat(file.fd(), &st) != 0) {
    reporter().error("Could not open " + MessagePath(path_));
    return false;
  }
  const bool same = known_ && there_ && st.st_dev == dev_ && st.st_ino == ino_ &&
                    st.st_size >= read_ &&
                    ReadAt(file.fd(), 0, prefix_.size()) == std::optional(prefix_);
  if (!same) return readWhole(file.fd(), st.st_dev, st.st_ino, st.st_size);
  if (st.st_size > read_) {
    const std::optional<std::string> added =
        ReadAt(file.fd(), read_, static_cast<std::size_t>(st.st_size - read_));
    if (!added) {
      reporter().error("Could not open " + MessagePath(path_));
      return false;
    }
    const std::size_t whole = WholeLines(*added);
    takeLines(std::string_view(*added).substr(0, whole));
    read_ += static_cast<off_t>(whole);
  }
  size_ = st.st_size;
  return true;
}

bool StocktakeNotes::readWhole(int fd, dev_t dev, ino_t ino, off_t size) {
  known_ = false;
  const std::optional<std::string> bytes = ReadAt(fd, 0, static_cast<std::size_t>(size));
  if (!bytes) {
    reporter().error("Could not open " + MessagePath(path_));
    return false;
  }
  // Its whole lines: what follows the last line end is a line cut short, or one still to come,
  // which is read once its end is there.
  const std::size_t whole = WholeLines(*bytes);
  SideTable table(path_, StocktakeSchema());
  if (!table.parse(std::string_view(*bytes).substr(0, whole))) {
    reporter().error(MessagePath(path_) + ": " + std::string(SideTableHeaderText));
    return false;
  }
  hold(ProgressIn(table));
  const std::size_t firstEnd = bytes->find('\n');
  header_ = firstEnd == std::string::npos ? std::string() : bytes->substr(0, firstEnd + 1);
  // Lines go on in the file's own columns only when its first line names every known one; else
  // the next count rewrites it whole with the columns added.
  SideTable empty(path_, StocktakeSchema());
  appendable_ = !header_.empty() && empty.parse(header_) && empty.text() == header_;
  read_ = static_cast<off_t>(whole);
  size_ = size;
  prefix_ = bytes->substr(0, std::min<std::size_t>(PrefixBytes, static_cast<std::size_t>(read_)));
  dev_ = dev;
  ino_ = ino;
  there_ = known_ = true;
  return true;
}

void StocktakeNotes::takeLines(std::string_view bytes) {
  if (bytes.empty()) return;
  // Read under the file's own first line, so that its columns are found as a whole read finds
  // them; lines that cannot be read are passed over as a whole read passes them over.
  SideTable added(path_, StocktakeSchema());
  if (!added.parse(header_ + std::string(bytes))) return;
  for (const std::string& key : added.keys()) {
    const std::string began = (*added.find(key))[BeganColumn];
    const std::optional<std::int64_t> at = IsoSeconds(began);
    if (!at) continue;
    if (!heldAt_ || *at > *heldAt_) hold({began, {}});
    if (*at == *heldAt_) take(key);
  }
}

std::string StocktakeNotes::lineOf(std::string_view logName, const std::string& when) const {
  SideTable line(path_, StocktakeSchema());
  if (!line.parse(header_) || !line.set(RowOf(std::string(logName), began_, when))) return {};
  return line.text().substr(header_.size());
}

bool StocktakeNotes::append(const std::string& line) {
  // A line cut short by a crash is left as it is: the new one starts on a line of its own.
  const std::string bytes = (size_ > read_ ? std::string(CrLf) : std::string()) + line;
  FileHandle file =
      FileHandle::openData(path_, O_WRONLY | O_APPEND, 0644, FileHandle::Links::Refuse);
  bool done = static_cast<bool>(file);
  if (done) done = WriteFully(file.fd(), bytes.data(), bytes.size()) && os().fsync(file.fd()) == 0;
  if (done) return true;
  const int error = errno;
  // Best effort: the failure is reported either way.
  if (file && os().ftruncate(file.fd(), size_) == 0) os().fsync(file.fd());
  known_ = false;
  reporter().error("Could not write " + MessagePath(path_) + ": " + std::strerror(error));
  return false;
}

bool StocktakeNotes::rewrite(std::string_view logName, const std::string& when) {
  known_ = false;
  std::optional<SideTable> table = ReadSideTable(path_, StocktakeSchema());
  if (!table) return false;
  for (const std::string& key : table->keys()) {
    const std::optional<std::int64_t> theirs = IsoSeconds((*table->find(key))[BeganColumn]);
    if (theirs && beganAt_ && *theirs < *beganAt_) table->erase(key);
  }
  if (!table->set(RowOf(std::string(logName), began_, when))) {
    reporter().error("Could not write " + MessagePath(path_) + ": a value does not fit the file");
    return false;
  }
  if (!WriteSideTable(*table)) return false;
  hold(ProgressIn(*table));
  return true;
}

}  // namespace qb
