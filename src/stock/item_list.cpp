#include "stock/item_list.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "stock/parse_number.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {

namespace {

constexpr std::size_t DescriptionWidth = 54;
constexpr std::size_t QuantityWidth = 7;
constexpr std::size_t NumberWidth = 4;
constexpr std::size_t Gap = 4;
constexpr std::size_t LineWidth = DescriptionWidth + Gap + QuantityWidth + Gap + NumberWidth;
// The longest line: a 255-character description, the gaps, a quantity and a ten-digit number.
constexpr std::size_t MaxLine = 255 + Gap + QuantityWidth + Gap + 10;
// Records read per call while the list is built (a chunk small enough to stay off mmap).
constexpr std::size_t ChunkRecords = 64;
// Room for the usual log name, eight characters and ".LOG".
constexpr std::size_t LogNameLength = 12;

// Writes the list line of one record into `out` (see ItemListLine) and returns it.
std::string_view FormatLine(std::array<char, MaxLine>& out, std::string_view description,
                            std::int16_t quantity, std::uint32_t recordNumber) {
  char* const first = out.data();
  std::copy(description.begin(), description.end(), first);
  // The description's field, the gaps and the quantity's field are blanks under the quantity,
  // which is written over them from the right.
  char* const gaps = first + std::max(description.size(), DescriptionWidth);
  std::fill(first + description.size(), gaps + Gap + QuantityWidth + Gap, ' ');
  std::array<char, 6> digits{};  // "-32768"
  char* const end = std::to_chars(digits.begin(), digits.end(), quantity).ptr;
  std::copy_backward(digits.data(), end, gaps + Gap + QuantityWidth);
  char* const number = gaps + Gap + QuantityWidth + Gap;
  char* last = std::to_chars(number, first + MaxLine, recordNumber).ptr;
  if (last < number + NumberWidth) last = std::fill_n(last, number + NumberWidth - last, ' ');
  return {first, static_cast<std::size_t>(last - first)};
}

// Lists records 1 to `listed` of the register open as `fd`, reading them in chunks; WorkRecord
// ends as the last record read, as though each had been read through it. False when a read
// fails or the file ends early, with the records read before listed.
bool ListRecords(int fd, std::uint64_t listed, ItemList& list) {
  list.reserve(listed, listed * LineWidth);
  if (os().lseek(fd, static_cast<off_t>(RecordSize), SEEK_SET) < 0) return false;
  std::vector<StockRecord> chunk(std::min<std::uint64_t>(ChunkRecords, listed));
  std::array<char, MaxLine> line{};
  for (std::uint64_t next = 1; next <= listed;) {
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), listed - next + 1));
    const ssize_t got = ReadFully(fd, chunk.data(), want * RecordSize);
    const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / RecordSize : 0;
    for (std::size_t i = 0; i < whole; ++i, ++next) {
      list.add(FormatLine(line, chunk[i].Description.view(), chunk[i].Quantity,
                          static_cast<std::uint32_t>(next)));
      list.addLogName(chunk[i].LogName.view());
    }
    if (whole > 0) WorkRecord = chunk[whole - 1];
    if (whole < want) return false;
  }
  return true;
}

}  // namespace

std::string ItemListLine(std::string_view description, std::int16_t quantity,
                         std::uint32_t recordNumber) {
  std::array<char, MaxLine> line{};
  return std::string(FormatLine(line, description.substr(0, 255), quantity, recordNumber));
}

std::uint16_t ItemNumberOfLine(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  const std::size_t blank = line.rfind(' ');
  const std::string_view token = blank == std::string_view::npos ? line : line.substr(blank + 1);
  std::int32_t value = 0;
  if (!ParseNumber(token, value) || value < 1 || value > static_cast<std::int32_t>(MaxListedItem))
    return 0;
  return static_cast<std::uint16_t>(value);
}

std::optional<std::int16_t> ItemQuantityOfLine(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  const std::size_t numberAt = line.rfind(' ');
  if (numberAt == std::string_view::npos) return std::nullopt;
  line = line.substr(0, numberAt);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  const std::size_t blank = line.rfind(' ');
  const std::string_view token = blank == std::string_view::npos ? line : line.substr(blank + 1);
  std::int32_t value = 0;
  if (token.empty() || !ParseNumber(token, value) || value < -32768 || value > 32767)
    return std::nullopt;
  return static_cast<std::int16_t>(value);
}

std::string_view ItemDescriptionOfLine(std::string_view line) {
  std::string_view rest = line;
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  const std::size_t numberAt = rest.rfind(' ');
  const std::size_t fields = Gap + QuantityWidth + Gap;
  if (numberAt == std::string_view::npos || numberAt + 1 < fields) return {};
  std::string_view description = line.substr(0, numberAt + 1 - fields);
  while (!description.empty() && description.back() == ' ') description.remove_suffix(1);
  return description;
}

// --- ItemList ---

std::size_t ItemList::search(std::string_view key) const {
  const auto it =
      std::lower_bound(spans_.begin(), spans_.end(), key,
                       [this](const Span& s, std::string_view k) { return text(s) < k; });
  return static_cast<std::size_t>(it - spans_.begin());
}

void ItemList::reserve(std::size_t lines, std::size_t bytes) {
  spans_.reserve(lines);
  buffer_.reserve(bytes);
  nameEnds_.reserve(lines);
  logNames_.reserve(lines * LogNameLength);
}

void ItemList::addLogName(std::string_view logName) {
  logNames_.append(logName);
  nameEnds_.push_back(static_cast<std::uint32_t>(logNames_.size()));
}

std::string_view ItemList::logNameOf(std::uint32_t number) const {
  if (number == 0 || number > nameEnds_.size()) return {};
  const std::uint32_t start = number == 1 ? 0 : nameEnds_[number - 2];
  return std::string_view(logNames_).substr(start, nameEnds_[number - 1] - start);
}

void ItemList::add(std::string_view line) {
  // The first 8 bytes as a big-endian number, zero-padded: ordered as the bytes are.
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i)
    prefix = prefix << 8 | (i < line.size() ? static_cast<unsigned char>(line[i]) : 0U);
  spans_.push_back({prefix, static_cast<std::uint32_t>(buffer_.size()),
                    static_cast<std::uint32_t>(line.size())});
  buffer_.insert(buffer_.end(), line.begin(), line.end());
}

// Two lines whose first 8 bytes differ are ordered by their prefixes alone, without a look at
// the buffer; the others by their bytes.
void ItemList::sort() {
  const auto less = [this](const Span& a, const Span& b) {
    return a.prefix != b.prefix ? a.prefix < b.prefix : text(a) < text(b);
  };
  const auto same = [this](const Span& a, const Span& b) { return text(a) == text(b); };
  std::sort(spans_.begin(), spans_.end(), less);
  spans_.erase(std::unique(spans_.begin(), spans_.end(), same), spans_.end());
}

// --- BuildItemList ---

std::optional<ItemList> BuildItemList() {
  const SharedLock lock;
  if (!lock) return std::nullopt;
  ItemList list;
  const off_t size = StockFile.reopen() ? os().fileSize(StockFile.fd()) : -1;
  bool failed = size < 0;
  bool tooMany = false;
  if (!failed) {
    // Record 0 holds no item; a register of 65536 records or more is listed up to the limit.
    const auto bytes = static_cast<std::uint64_t>(size);
    const std::uint64_t items = bytes / RecordSize > 1 ? bytes / RecordSize - 1 : 0;
    tooMany = items > MaxListedItem;
    const std::uint64_t listed = std::min<std::uint64_t>(items, MaxListedItem);
    if (listed > 0 && !ListRecords(StockFile.fd(), listed, list)) failed = true;
    // A trailing piece shorter than a record after record 0 counts as a failed read.
    if (!tooMany && bytes > RecordSize && bytes % RecordSize != 0) failed = true;
  }
  if (failed) reporter().error("Error reading database file");
  if (tooMany) reporter().error("Only the first 65535 items can be listed");
  list.sort();
  if (list.empty()) return std::nullopt;
  return list;
}

}  // namespace qb
