#include "stock/item_list.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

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
// Longest line: a 255-character description, the gaps, a quantity and a ten-digit number.
constexpr std::size_t MaxLine = 255 + Gap + QuantityWidth + Gap + 10;
// Records read per call while the list is built (a chunk small enough to stay off mmap).
constexpr std::size_t ChunkRecords = 64;
// Runs of lines this short are ordered by comparing their bytes rather than by more rounds.
constexpr std::size_t SmallRange = 32;
// Where the fields of a record start.
constexpr std::size_t DescriptionAt = offsetof(StockRecord, Description);
constexpr std::size_t QuantityAt = offsetof(StockRecord, Quantity);
constexpr std::size_t LogNameAt = offsetof(StockRecord, LogName);
// Room for the usual log name, eight characters and ".LOG".
constexpr std::size_t LogNameLength = 12;

// Writes the decimal digits of `value` so that the last one is just before `end`; returns the
// first digit.
char* PutNumberBackwards(char* end, std::uint32_t value) {
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

// Writes the list line into `out` (at least MaxLine bytes) and returns its length.
std::size_t FormatLine(char* out, const char* description, std::size_t descriptionLength,
                       std::int16_t quantity, std::uint32_t recordNumber) {
  char* p = out;
  std::memcpy(p, description, descriptionLength);
  p += descriptionLength;
  if (descriptionLength < DescriptionWidth) {
    std::memset(p, ' ', DescriptionWidth - descriptionLength);
    p += DescriptionWidth - descriptionLength;
  }
  // The gap, the quantity field and the second gap are blanks with the quantity written over
  // them from the right; an int16 with its sign fits the field.
  std::memset(p, ' ', Gap + QuantityWidth + Gap);
  char* q = p + Gap + QuantityWidth;
  const bool negative = quantity < 0;
  q = PutNumberBackwards(q, negative
                                ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(quantity))
                                : static_cast<std::uint32_t>(quantity));
  if (negative) *--q = '-';
  p += Gap + QuantityWidth + Gap;
  char digits[10];
  char* const digitsEnd = digits + sizeof digits;
  const char* const first = PutNumberBackwards(digitsEnd, recordNumber);
  const auto rlen = static_cast<std::size_t>(digitsEnd - first);
  std::memcpy(p, first, rlen);
  p += rlen;
  if (rlen < NumberWidth) {
    std::memset(p, ' ', NumberWidth - rlen);
    p += NumberWidth - rlen;
  }
  return static_cast<std::size_t>(p - out);
}

// Up to 8 of the `length` bytes at `p` as a big-endian number, zero-padded: comparing two of
// these orders the bytes as unsigned characters.
std::uint64_t KeyAt(const char* p, std::uint32_t length) {
  std::uint64_t v = 0;
  if (length >= 8) {
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
  }
  for (std::uint32_t i = 0; i < 8; ++i)
    v = v << 8 | (i < length ? static_cast<unsigned char>(p[i]) : 0U);
  return v;
}

}  // namespace

std::string ItemListLine(std::string_view description, std::int16_t quantity,
                         std::uint32_t recordNumber) {
  if (description.size() > 255) description = description.substr(0, 255);
  char buf[MaxLine];
  return std::string(
      buf, FormatLine(buf, description.data(), description.size(), quantity, recordNumber));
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

// --- ItemList ---

std::size_t ItemList::search(std::string_view key) const {
  const auto it = std::lower_bound(
      spans_.begin(), spans_.end(), key, [this](const Span& s, std::string_view k) {
        return std::string_view(buffer_.data() + s.offset, s.length) < k;
      });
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
  spans_.push_back({KeyAt(line.data(), static_cast<std::uint32_t>(line.size())),
                    static_cast<std::uint32_t>(buffer_.size()),
                    static_cast<std::uint32_t>(line.size())});
  buffer_.insert(buffer_.end(), line.begin(), line.end());
}

// A most-significant-first sort, 8 bytes a round: a range of lines that agree on all bytes before
// `depth` is ordered by the 8 bytes from `depth` (zero-padded) and then by how many of those 8
// bytes the line has, so a line that ends sooner sorts first. Each run that ties on both and has
// all 8 bytes goes round again at depth + 8; a run that ties with fewer is of equal lines, of
// which the first is kept. The comparisons read only the spans, never the buffer; short runs
// are finished by comparing their bytes.
// NOLINTNEXTLINE(readability-function-cognitive-complexity): the 8-byte key rounds
void ItemList::sort() {
  const char* const base = buffer_.data();
  struct Range {
    std::size_t begin, end;
    std::uint32_t depth;
  };
  std::vector<Range> todo;
  std::vector<std::size_t> duplicates;
  if (spans_.size() > 1) todo.push_back({0, spans_.size(), 0});
  while (!todo.empty()) {
    const Range r = todo.back();
    todo.pop_back();
    const auto first = spans_.begin() + static_cast<std::ptrdiff_t>(r.begin);
    const auto last = spans_.begin() + static_cast<std::ptrdiff_t>(r.end);
    if (r.depth > 0 && r.end - r.begin <= SmallRange) {
      // A few lines: a plain comparison sort of the bytes from `depth`, 8 at a time.
      auto tail = [base, d = r.depth](const Span& s) {
        return std::string_view(base + s.offset + d, s.length - d);
      };
      std::sort(first, last, [&](const Span& a, const Span& b) {
        const std::string_view x = tail(a);
        const std::string_view y = tail(b);
        const std::size_t common = std::min(x.size(), y.size());
        std::size_t i = 0;
        for (; i + 8 <= common; i += 8) {
          const std::uint64_t u = KeyAt(x.data() + i, 8);
          const std::uint64_t v = KeyAt(y.data() + i, 8);
          if (u != v) return u < v;
        }
        return x.substr(i) < y.substr(i);
      });
      for (auto it = first + 1; it != last; ++it)
        if (tail(*it) == tail(*(it - 1)))
          duplicates.push_back(static_cast<std::size_t>(it - spans_.begin()));
      continue;
    }
    // The keys of depth 0 were set by add(); every line here has at least `depth` bytes.
    if (r.depth > 0)
      for (auto it = first; it != last; ++it)
        it->prefix = KeyAt(base + it->offset + r.depth, it->length - r.depth);
    auto rest = [d = r.depth](const Span& s) { return std::min<std::uint32_t>(s.length - d, 8); };
    std::sort(first, last, [&](const Span& a, const Span& b) {
      return a.prefix != b.prefix ? a.prefix < b.prefix : rest(a) < rest(b);
    });
    for (auto it = first; it != last;) {
      auto run = it + 1;
      while (run != last && run->prefix == it->prefix && rest(*run) == rest(*it)) ++run;
      if (run - it > 1) {
        if (rest(*it) == 8) {
          todo.push_back({static_cast<std::size_t>(it - spans_.begin()),
                          static_cast<std::size_t>(run - spans_.begin()), r.depth + 8});
        } else {
          for (auto d = it + 1; d != run; ++d)
            duplicates.push_back(static_cast<std::size_t>(d - spans_.begin()));
        }
      }
      it = run;
    }
  }
  if (duplicates.empty()) return;
  std::sort(duplicates.begin(), duplicates.end());
  std::size_t out = 0;
  auto drop = duplicates.begin();
  for (std::size_t i = 0; i < spans_.size(); ++i) {
    if (drop != duplicates.end() && *drop == i) {
      ++drop;
      continue;
    }
    spans_[out++] = spans_[i];
  }
  spans_.resize(out);
}

// --- BuildItemList ---

// NOLINTNEXTLINE(readability-function-cognitive-complexity): the read loop with its failure cases
std::optional<ItemList> BuildItemList() {
  const SharedLock lock;
  if (!lock) return std::nullopt;
  ItemList list;
  bool failed = false;
  bool tooMany = false;
  const off_t size = StockFile.reopen() ? os().fileSize(StockFile.fd()) : -1;
  if (size < 0) {  // NOLINT(bugprone-branch-clone)
    failed = true;
  } else if (static_cast<std::uint64_t>(size) / RecordSize > 1) {
    const std::uint64_t items = static_cast<std::uint64_t>(size) / RecordSize - 1;
    const std::uint64_t listed = std::min<std::uint64_t>(items, MaxListedItem);
    tooMany = items > MaxListedItem;
    list.reserve(listed, listed * (DescriptionWidth + Gap + QuantityWidth + Gap + NumberWidth));
    const int fd = StockFile.fd();
    if (os().lseek(fd, static_cast<off_t>(RecordSize), SEEK_SET) < 0) {
      failed = true;
    } else {
      // Whole records are read in chunks; each line is formatted straight from the chunk, and
      // the last whole record of every chunk goes to WorkRecord, so WorkRecord ends as the
      // last record read, as though each had been read through it.
      const auto chunkRecords =
          static_cast<std::size_t>(std::min<std::uint64_t>(ChunkRecords, listed));
      std::unique_ptr<char[]> chunk(new char[chunkRecords * RecordSize]);
      char line[MaxLine];
      std::uint64_t next = 1;
      while (next <= listed) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunkRecords, listed - next + 1));
        const ssize_t got = ReadFully(fd, chunk.get(), want * RecordSize);
        const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / RecordSize : 0;
        for (std::size_t i = 0; i < whole; ++i, ++next) {
          const char* const record = chunk.get() + i * RecordSize;
          const auto* const bytes = reinterpret_cast<const unsigned char*>(record);
          const auto quantity = static_cast<std::int16_t>(
              static_cast<std::uint16_t>(bytes[QuantityAt] | bytes[QuantityAt + 1] << 8));
          list.add(std::string_view(
              line, FormatLine(line, record + DescriptionAt + 1, bytes[DescriptionAt], quantity,
                               static_cast<std::uint32_t>(next))));
          list.addLogName(std::string_view(record + LogNameAt + 1, bytes[LogNameAt]));
        }
        if (whole > 0) std::memcpy(&WorkRecord, chunk.get() + (whole - 1) * RecordSize, RecordSize);
        if (whole < want) {
          failed = true;  // a failed read, or the file ended early
          break;
        }
      }
    }
    // A trailing piece shorter than a record counts as a failed read.
    if (!tooMany && static_cast<std::uint64_t>(size) % RecordSize != 0) failed = true;
  } else if (static_cast<std::uint64_t>(size) % RecordSize != 0 &&
             size > static_cast<off_t>(RecordSize)) {
    failed = true;  // record 0 and a partial record 1
  }
  if (failed) reporter().error("Error reading database file");
  if (tooMany) reporter().error("Only the first 65535 items can be listed");
  list.sort();
  if (list.empty()) return std::nullopt;
  return list;
}

}  // namespace qb
