/*
 * Turns the stock file into a sorted list of text lines, each holding a description, a quantity
 * and a record number. BuildItemList reads records in chunks, formats each with FormatLine and
 * adds it to an ItemList, which keeps all text in one buffer and sorts small spans that point into
 * it. The list must be sorted before search is used. ItemNumberOfLine goes the other way, from a
 * line back to its record number.
 */
#include "dialogs/item_list.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

#include "stock/os.h"
#include "stock/parse_number.h"
#include "stock/reporter.h"
#include "stock/stock_file.h"

namespace qb {

namespace {

// The widths are minimums: a longer description or number pushes the rest of the line to the right
// instead of being cut.
constexpr std::size_t DescriptionWidth = 54;
constexpr std::size_t QuantityWidth = 7;
constexpr std::size_t NumberWidth = 4;
constexpr std::size_t Gap = 4;
// Longest line: a 255-character description, the gaps, a quantity and a ten-digit number.
constexpr std::size_t MaxLine = 255 + Gap + QuantityWidth + Gap + 10;
// Records read per call while the list is built (a chunk small enough to stay off mmap).
constexpr std::size_t ChunkRecords = 64;

// Writes the list line into `out` (at least MaxLine bytes) and returns its length.
std::size_t FormatLine(char* out, std::string_view description, std::int16_t quantity,
                       std::uint32_t recordNumber) {
  // "Pens", 12 and 7 give "Pens" with 50 blanks, the gap, five blanks and "12", the gap, then "7"
  // with three blanks: 73 characters.
  char* p = out;
  std::memcpy(p, description.data(), description.size());
  p += description.size();
  if (description.size() < DescriptionWidth) {
    std::memset(p, ' ', DescriptionWidth - description.size());
    p += DescriptionWidth - description.size();
  }
  std::memset(p, ' ', Gap);
  p += Gap;
  char digits[16];
  // Goes through `digits` because right alignment needs the length first. The longest value,
  // -32768, takes 6 characters and so fits the 7 columns.
  const auto q = std::to_chars(digits, digits + sizeof digits, quantity);
  const std::size_t qlen = static_cast<std::size_t>(q.ptr - digits);
  if (qlen < QuantityWidth) {
    std::memset(p, ' ', QuantityWidth - qlen);
    p += QuantityWidth - qlen;
  }
  std::memcpy(p, digits, qlen);
  p += qlen;
  std::memset(p, ' ', Gap);
  p += Gap;
  // Left-aligned, so it is written in place; ten bytes hold the largest 32-bit number.
  const auto r = std::to_chars(p, p + 10, recordNumber);
  const std::size_t rlen = static_cast<std::size_t>(r.ptr - p);
  p = r.ptr;
  if (rlen < NumberWidth) {
    std::memset(p, ' ', NumberWidth - rlen);
    p += NumberWidth - rlen;
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::string ItemListLine(std::string_view description, std::int16_t quantity,
                         std::uint32_t recordNumber) {
  // Without this cut a longer description would overrun `buf`, which has room for 255 characters
  // of it.
  if (description.size() > 255) description = description.substr(0, 255);
  char buf[MaxLine];
  return std::string(buf, FormatLine(buf, description, quantity, recordNumber));
}

// Takes the last blank-separated token, so digits in the description or the quantity do not
// matter. 0 means no usable number, since item numbers start at 1.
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
  // A binary search over whole lines, comparing bytes and so case-sensitive. When every line is
  // less than the key, the result is the number of lines.
  const auto it = std::lower_bound(
      spans_.begin(), spans_.end(), key, [this](const Span& s, std::string_view k) {
        return std::string_view(buffer_.data() + s.offset, s.length) < k;
      });
  return static_cast<std::size_t>(it - spans_.begin());
}

void ItemList::reserve(std::size_t lines, std::size_t bytes) {
  spans_.reserve(lines);
  buffer_.reserve(bytes);
}

void ItemList::add(std::string_view line) {
  std::uint64_t prefix = 0;
  // Packs the first 8 bytes with the first one highest, so comparing two integers compares the
  // bytes in order: "AB" becomes 0x4142000000000000. The unsigned cast keeps bytes from 128 up
  // from being sign-extended over the others.
  for (std::size_t i = 0; i < 8; ++i)
    prefix = prefix << 8 | (i < line.size() ? static_cast<unsigned char>(line[i]) : 0u);
  // The offset is the buffer's size before the text is appended. Being an offset and not a
  // pointer, it stays valid when the buffer grows.
  spans_.push_back({prefix, static_cast<std::uint32_t>(buffer_.size()),
                    static_cast<std::uint32_t>(line.size())});
  buffer_.insert(buffer_.end(), line.begin(), line.end());
}

void ItemList::sort() {
  const char* base = buffer_.data();
  auto view = [base](const Span& s) { return std::string_view(base + s.offset, s.length); };
  // Zero padding keeps the prefix order the line order: a line shorter than 8 bytes sorts
  // before any longer line it begins.
  std::sort(spans_.begin(), spans_.end(), [&](const Span& a, const Span& b) {
    // The integers settle most comparisons without touching the text; lines that share their first
    // 8 bytes are compared whole.
    return a.prefix != b.prefix ? a.prefix < b.prefix : view(a) < view(b);
  });
  // Equal lines are neighbours only after the sort. Lines from BuildItemList end in different
  // record numbers, so items with the same description and quantity all stay.
  spans_.erase(std::unique(spans_.begin(), spans_.end(),
                           [&](const Span& a, const Span& b) { return view(a) == view(b); }),
               spans_.end());
}

// --- BuildItemList ---

std::optional<ItemList> BuildItemList() {
  ItemList list;
  bool failed = false;
  bool tooMany = false;
  const off_t size = StockFile.reopen() ? os().fileSize(StockFile.fd()) : -1;
  if (size < 0) {
    failed = true;
  } else if (static_cast<std::uint64_t>(size) / RecordSize > 1) {
    // Record 0 is not an item, so a file of 121 records holds items 1 to 120.
    const std::uint64_t items = static_cast<std::uint64_t>(size) / RecordSize - 1;
    const std::uint64_t listed = std::min<std::uint64_t>(items, MaxListedItem);
    tooMany = items > MaxListedItem;
    // Room for lines of the usual 73 characters; longer ones make the buffer grow.
    list.reserve(listed, listed * (DescriptionWidth + Gap + QuantityWidth + Gap + NumberWidth));
    const int fd = StockFile.fd();
    if (os().lseek(fd, static_cast<off_t>(RecordSize), SEEK_SET) < 0) {
      failed = true;
    } else {
      // Whole records are read in chunks and each is passed through WorkRecord, so the last
      // one read stays there.
      const std::size_t chunkRecords =
          static_cast<std::size_t>(std::min<std::uint64_t>(ChunkRecords, listed));
      std::unique_ptr<char[]> chunk(new char[chunkRecords * RecordSize]);
      char line[MaxLine];
      std::uint64_t next = 1;
      while (next <= listed) {
        // With 100 items the first read asks for 64 records and the second, from item 65, for the
        // remaining 36.
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunkRecords, listed - next + 1));
        const ssize_t got = ReadFully(fd, chunk.get(), want * RecordSize);
        // A failed read counts as no records, and a partial record at the end of the data is left
        // out.
        const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / RecordSize : 0;
        for (std::size_t i = 0; i < whole; ++i, ++next) {
          std::memcpy(&WorkRecord, chunk.get() + i * RecordSize, RecordSize);
          list.add(std::string_view(
              line, FormatLine(line, WorkRecord.Description.view(), WorkRecord.Quantity.get(),
                               static_cast<std::uint32_t>(next))));
        }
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
    // A file of one record or less lists nothing and raises no error here.
    failed = true;  // record 0 and a partial record 1
  }
  // An error does not end the function: the lines read before it are still sorted and returned.
  if (failed) reporter().error("Error reading database file");
  if (tooMany) reporter().error("Only the first 65535 items can be listed");
  list.sort();
  if (list.empty()) return std::nullopt;
  return list;
}

}  // namespace qb
