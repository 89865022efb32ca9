#include "tool/import_command.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "booking/booking_service.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/reporter.h"
#include "tool/import_rows.h"
#include "tool/register_session.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {

namespace {

// More than any register's items could fill: a larger file is not a list of items (and a
// device such as /dev/zero named by mistake does not fill the memory).
constexpr std::size_t MaxImportBytes = std::size_t{64} << 20;
constexpr std::size_t ReadBlock = std::size_t{64} << 10;

// The whole of `file`, named `shown` in messages; false after reporting why it cannot be read.
bool ReadInput(const std::string& file, const std::string& shown, std::string& text) {
  FileHandle opened;
  int fd = 0;
  if (file != "-") {
    opened = FileHandle::open(file, O_RDONLY | O_NOCTTY);
    if (!opened) {
      reporter().error("Could not open " + file + ": " + std::strerror(errno));
      return false;
    }
    fd = opened.fd();
  }
  std::unique_ptr<char[]> buf(new char[ReadBlock]);
  text.clear();
  for (;;) {
    const ssize_t got = ReadFully(fd, buf.get(), ReadBlock);
    if (got < 0) {
      reporter().error("Could not read " + shown + ": " + std::strerror(errno));
      return false;
    }
    if (text.size() + static_cast<std::size_t>(got) > MaxImportBytes) {
      reporter().error(shown + " is larger than 64 MiB, more than any list of items");
      return false;
    }
    text.append(buf.get(), static_cast<std::size_t>(got));
    if (static_cast<std::size_t>(got) < ReadBlock) return true;
  }
}

// What was imported, as one line: the number of items and their item numbers.
std::string AddedText(std::uint64_t first, std::uint64_t last) {
  if (last == 0) return "imported no items\n";
  if (first == last) return "imported 1 item: number " + std::to_string(first) + "\n";
  return "imported " + std::to_string(last - first + 1) + " items: numbers " +
         std::to_string(first) + " to " + std::to_string(last) + "\n";
}

}  // namespace

int ImportCommand(const std::string& file, Output& out) {
  const std::string shown = file == "-" ? "standard input" : file;
  std::string text;
  if (!ReadInput(file, shown, text)) return ExitCannot;
  std::vector<ImportItem> items;
  std::vector<ImportRefusal> refusals;
  ReadImportRows(text, items, refusals);
  if (!refusals.empty()) {
    for (const ImportRefusal& r : refusals)
      reporter().error(shown + ": " + (r.row > 0 ? "row " + std::to_string(r.row) + ": " : "") +
                       r.reason);
    reporter().error(shown + ": nothing was imported");
    return ExitProblems;
  }

  const RegisterSession session(LockMode::Exclusive, RegisterSession::Missing::Create);
  if (!session) return ExitCannot;
  const std::optional<std::uint64_t> count = StockFile.recordCount();
  if (!count) {
    reporter().error("Error reading database file");
    return ExitCannot;
  }
  const std::uint64_t before = *count > 0 ? *count - 1 : 0;
  if (before + items.size() > MaxItems) {
    reporter().error(shown + ": " + std::to_string(items.size()) + " items would make " +
                     std::to_string(before + items.size()) + ", more than the " +
                     std::to_string(MaxItems) + " that item numbers reach; nothing was imported");
    return ExitProblems;
  }
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  for (const ImportItem& item : items) {
    NewItem newItem = StartNewItem();
    newItem.description = item.description;
    newItem.quantity = item.quantity;
    const std::optional<std::uint16_t> stored = StoreNewItem(newItem);
    if (!stored) {
      reporter().error(shown + ": row " + std::to_string(item.row) +
                       " and the rows after it were not imported");
      if (last != 0) out.write(AddedText(first, last));
      return ExitCannot;
    }
    if (first == 0) first = *stored;
    last = *stored;
  }
  out.write(AddedText(first, last));
  return ExitDone;
}

}  // namespace qb
