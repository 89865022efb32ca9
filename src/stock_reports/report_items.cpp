#include "stock_reports/report_items.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>

#include "stock/item_list.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {

namespace {

constexpr std::size_t ChunkRecords = 256;

// Reads records 1 to `count` into `items` with each one's picker line in `lines`; false when a
// read failed or came short (the records before stay).
bool ReadItems(int fd, std::uint64_t count, std::vector<ReportItem>& items,
               std::vector<std::string>& lines) {
  items.reserve(count);
  lines.reserve(count);
  if (os().lseek(fd, static_cast<off_t>(RecordSize), SEEK_SET) < 0) return false;
  std::vector<StockRecord> chunk(std::min<std::uint64_t>(ChunkRecords, count));
  for (std::uint64_t next = 1; next <= count;) {
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), count - next + 1));
    const ssize_t got = ReadFully(fd, chunk.data(), want * RecordSize);
    const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / RecordSize : 0;
    for (std::size_t i = 0; i < whole; ++i, ++next) {
      const StockRecord& r = chunk[i];
      ReportItem item;
      item.number = static_cast<std::uint32_t>(next);
      item.logName = r.LogName.get();
      item.description = r.Description.get();
      item.onHand = r.Quantity;
      item.dateAdded = r.DateAdded.get();
      lines.push_back(ItemListLine(item.description, item.onHand, item.number));
      items.push_back(std::move(item));
    }
    if (whole > 0) WorkRecord = chunk[whole - 1];
    if (whole < want) return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<ReportItem>> ListReportItems() {
  std::vector<ReportItem> items;
  std::vector<std::string> lines;
  std::optional<LevelsByLogName> levels;
  {
    const SharedLock lock;
    if (!lock) return std::nullopt;
    // As the item list is built (BuildItemList), with the same messages.
    const off_t size = StockFile.reopen() ? os().fileSize(StockFile.fd()) : -1;
    bool failed = size < 0;
    bool tooMany = false;
    if (!failed) {
      const auto bytes = static_cast<std::uint64_t>(size);
      const std::uint64_t count = bytes / RecordSize > 1 ? bytes / RecordSize - 1 : 0;
      tooMany = count > MaxListedItem;
      const std::uint64_t listed = std::min<std::uint64_t>(count, MaxListedItem);
      if (listed > 0 && !ReadItems(StockFile.fd(), listed, items, lines)) failed = true;
      if (!tooMany && bytes > RecordSize && bytes % RecordSize != 0) failed = true;
    }
    if (failed) reporter().error("Error reading database file");
    if (tooMany) reporter().error("Only the first 65535 items can be listed");
    if (failed) return std::nullopt;
    levels = ReadAllLevels(false);
    if (!levels) return std::nullopt;
  }
  for (ReportItem& item : items) {
    const auto found = levels->find(item.logName);
    if (found != levels->end()) item.levels = found->second;
  }
  // The picker's order: by the list line's bytes (unsigned), which end in the record number, so
  // no two are alike. The items are put in that order in place, one cycle of the permutation at
  // a time, so that a register of 65,535 items is not held twice.
  std::vector<std::uint32_t> order(items.size());
  std::iota(order.begin(), order.end(), 0U);
  std::sort(order.begin(), order.end(),
            [&lines](std::uint32_t a, std::uint32_t b) { return lines[a] < lines[b]; });
  lines = {};
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    // Position i takes the item at order[i]; follow the cycle from `start`.
    ReportItem held = std::move(items[start]);
    std::size_t i = start;
    while (order[i] != start) {
      const std::size_t from = order[i];
      items[i] = std::move(items[from]);
      order[i] = static_cast<std::uint32_t>(i);
      i = from;
    }
    items[i] = std::move(held);
    order[i] = static_cast<std::uint32_t>(i);
  }
  return items;
}

}  // namespace qb
