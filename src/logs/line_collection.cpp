#include "logs/line_collection.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "logs/text_line_reader.h"
#include "sys/os.h"

namespace qb {

LineCollection::LineCollection(std::size_t budget)
    : budget_(std::min<std::size_t>(budget, std::numeric_limits<std::uint32_t>::max())) {}

// The text is a malloc'd block so that growText can realloc it (see there).
LineCollection::~LineCollection() {
  std::free(text_);  // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
}

bool LineCollection::appendSlow(std::string_view line) {
  const std::size_t n = line.size();
  if (n + sizeof(std::uint32_t) > budget_ - heldBytes()) return false;
  if (count_ % IndexBlock == 0 && count_ / IndexBlock == index_.size())
    index_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(IndexBlock));
  if (n > capacity_ - size_) {
    // Grows by half rather than doubling: the spare room stays under a third of the text.
    growText(std::min(budget_, std::max(size_ + n, capacity_ + capacity_ / 2 + 256)));
  }
  if (n) std::memcpy(text_ + size_, line.data(), n);
  size_ += n;
  index_[count_ / IndexBlock][count_ % IndexBlock] = static_cast<std::uint32_t>(size_);
  ++count_;
  return true;
}

void LineCollection::growText(std::size_t capacity) {
  if (capacity <= capacity_) return;
  // realloc moves a large (mapped) block by remapping its pages, without copying them.
  // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
  char* p = static_cast<char*>(std::realloc(text_, capacity));
  if (!p) throw std::bad_alloc();
  text_ = p;
  capacity_ = capacity;
}

void LineCollection::reserveText(std::size_t textBytes) {
  const std::size_t room = budget_ - std::min(budget_, heldBytes());
  growText(size_ + std::min(textBytes, room));
}

void LineCollection::clear() {
  std::free(text_);  // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
  text_ = nullptr;
  size_ = capacity_ = 0;
  index_.clear();
  index_.shrink_to_fit();
  count_ = 0;
}

std::size_t LineCollection::allocatedBytes() const {
  return capacity_ + index_.capacity() * sizeof(index_[0]) +
         index_.size() * IndexBlock * sizeof(std::uint32_t);
}

std::size_t ReadLines(TextLineReader& reader, LineCollection& lines) {
  std::size_t longest = 0;
  std::string_view line;
  while (reader.next(line)) {
    if (!lines.append(line)) break;
    longest = std::max(longest, line.size());
  }
  return longest;
}

std::size_t ReadLines(int fd, LineCollection& lines) {
  // The characters of a file's lines are never more than its bytes, so one reservation
  // holds them all and the buffer is never copied.
  const off_t size = os().fileSize(fd);
  if (size > 0) {
    const off_t at = os().lseek(fd, 0, SEEK_CUR);
    lines.reserveText(static_cast<std::size_t>(size - std::clamp<off_t>(at, 0, size)));
  }
  TextLineReader reader(fd);
  return ReadLines(reader, lines);
}

}  // namespace qb
