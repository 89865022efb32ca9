#include "tool/add_items.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "stock/log_name.h"
#include "stock/stock_file.h"
#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/program_dir.h"
#include "sys/progress.h"
#include "sys/reporter.h"

namespace qb {

namespace {

constexpr std::size_t ChunkRecords = 256;
// A fresh log name is drawn again this often when the one drawn is taken.
constexpr int NameTries = 16;

std::string Reason() {
  return std::strerror(errno);
}

// Cuts the register back to `registerBytes` with `tail` (the part of a record it ended in)
// written back, after a failed write of the new records. Best effort: the failure that led here
// has been reported, and this one is reported too.
void CutBack(off_t registerBytes, const std::string& tail) {
  const int fd = StockFile.fd();
  const off_t tailAt = registerBytes - static_cast<off_t>(tail.size());
  const bool cut = os().ftruncate(fd, tailAt) == 0 &&
                   (tail.empty() || (os().lseek(fd, tailAt, SEEK_SET) >= 0 &&
                                     WriteFully(fd, tail.data(), tail.size()))) &&
                   os().fsync(fd) == 0;
  if (!cut)
    reporter().error("Could not cut " + StockFile.path() + " back to its " +
                     std::to_string(registerBytes) + " bytes: " + Reason());
}

// Makes a log of its own for one new item, under a fresh name that no file of the folder has:
// the header and the first movement line (the quantity as In and as the balance, the description
// as the remark). Its name, or "" after reporting the failure; nothing is left of a failed log.
std::string MakeLog(const ImportItem& item, const std::string& date) {
  const MovementEntryData first{item.quantity, item.description, date, item.quantity};
  const std::string text =
      LogHeader(item.description) + FormatLogLine(first, Direction::In) + "\r\n";
  for (int tries = 0; tries < NameTries; ++tries) {
    std::string name = NewLogName() + ".LOG";
    const std::string path = ProgramDir + name;
    FileHandle log =
        FileHandle::openData(path, O_WRONLY | O_CREAT | O_EXCL, 0644, FileHandle::Links::Refuse);
    if (!log && errno == EEXIST) continue;
    if (!log) {
      reporter().error("Could not create " + path + ": " + Reason());
      return "";
    }
    if (WriteFully(log.fd(), text.data(), text.size()) && log.close()) return name;
    reporter().error("Could not write " + path + ": " + Reason());
    log.close();
    os().unlink(path);
    return "";
  }
  reporter().error("Could not find a free log name in " + ProgramDir);
  return "";
}

// Writes the records of the new items from record `first` on, whose logs are `names`, and syncs
// the register.
bool WriteRecords(const std::vector<ImportItem>& items, const std::vector<std::string>& names,
                  std::uint64_t first, const std::string& date) {
  const int fd = StockFile.fd();
  if (os().lseek(fd, static_cast<off_t>(first * RecordSize), SEEK_SET) < 0) return false;
  std::unique_ptr<StockRecord[]> chunk(new StockRecord[ChunkRecords]);
  for (std::size_t at = 0; at < items.size();) {
    const std::size_t n = std::min(ChunkRecords, items.size() - at);
    for (std::size_t i = 0; i < n; ++i) {
      StockRecord& r = chunk[i];
      r = StockRecord{};
      r.LogName.set(names[at + i]);
      r.Description.set(items[at + i].description);
      r.Quantity = items[at + i].quantity;
      r.DateAdded.set(date);
    }
    if (!WriteFully(fd, chunk.get(), n * RecordSize)) return false;
    at += n;
  }
  return os().fsync(fd) == 0;
}

}  // namespace

void EraseItemLogs(const std::vector<std::string>& names) {
  bool erased = true;
  for (const std::string& name : names)
    if (os().unlink(ProgramDir + name) != 0 && errno != ENOENT) {
      reporter().error("Could not erase " + ProgramDir + name + ": " + Reason());
      erased = false;
    }
  if (!names.empty() && erased && !SyncFolderOf(ProgramDir))
    reporter().error("Could not sync " + ProgramDir + ": " + Reason());
}

bool MakeItemLogs(const std::vector<ImportItem>& items, const std::string& date,
                  std::vector<std::string>& names, LongWork& work) {
  names.clear();
  names.reserve(items.size());
  for (const ImportItem& item : items) {
    std::string name = MakeLog(item, date);
    if (name.empty()) {
      EraseItemLogs(names);
      names.clear();
      return false;
    }
    names.push_back(std::move(name));
    work.advance(names.size(), items.size());
  }
  // One sync for all: every log, and its folder entry.
  work.say("Syncing the logs");
  const FileHandle dir = FileHandle::open(ProgramDir, O_RDONLY | O_DIRECTORY);
  if (dir && os().syncfs(dir.fd()) == 0) return true;
  reporter().error("Could not sync the logs made in " + ProgramDir + ": " + Reason());
  EraseItemLogs(names);
  names.clear();
  return false;
}

bool WriteItemRecords(const std::vector<ImportItem>& items, const std::string& date,
                      const std::vector<std::string>& names, std::uint64_t& first,
                      const std::function<bool()>& keep) {
  const int fd = StockFile.fd();
  const off_t bytes = os().fileSize(fd);
  if (bytes < 0) {
    reporter().error("Error reading database file");
    return false;
  }
  const std::uint64_t count = static_cast<std::uint64_t>(bytes) / RecordSize;
  // Record 0 is reserved: the first item of an empty file is number 1. A partial record at the
  // end is written over, as Add writes over it; its bytes are kept to be put back.
  first = std::max<std::uint64_t>(count, 1);
  std::string tail(static_cast<std::size_t>(static_cast<std::uint64_t>(bytes) % RecordSize), '\0');
  if (!tail.empty() &&
      (os().lseek(fd, static_cast<off_t>(count * RecordSize), SEEK_SET) < 0 ||
       ReadFully(fd, tail.data(), tail.size()) != static_cast<ssize_t>(tail.size()))) {
    reporter().error("Error reading database file");
    return false;
  }
  if (WriteRecords(items, names, first, date)) {
    if (!keep || keep()) return true;
  } else {
    reporter().error("Could not write " + StockFile.path() + ": " + Reason());
  }
  CutBack(bytes, tail);
  return false;
}

}  // namespace qb
