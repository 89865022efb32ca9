#include "logs/line_collection.h"

#include <unistd.h>

#include <algorithm>
#include <limits>

#include "logs/text_line_reader.h"
#include "stock/os.h"

namespace qb {

LineCollection::LineCollection(std::size_t budget)
    : budget_(std::min<std::size_t>(budget, std::numeric_limits<std::uint32_t>::max())) {}

bool LineCollection::append(std::string_view line) {
  if (line.size() + sizeof(std::uint32_t) > budget_ - heldBytes()) return false;
  if (count_ % IndexBlock == 0 && count_ / IndexBlock == index_.size())
    index_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(IndexBlock));
  if (!line.empty()) {
    const std::size_t need = text_.size() + line.size();
    // Grows by half rather than doubling: the spare room stays under a third of the text.
    if (need > text_.capacity())
      text_.reserve(std::min(budget_, std::max(need, text_.capacity() + text_.capacity() / 2)));
    text_.insert(text_.end(), line.begin(), line.end());
  }
  index_[count_ / IndexBlock][count_ % IndexBlock] = static_cast<std::uint32_t>(text_.size());
  ++count_;
  return true;
}

void LineCollection::reserveText(std::size_t textBytes) {
  const std::size_t room = budget_ - std::min(budget_, heldBytes());
  text_.reserve(text_.size() + std::min(textBytes, room));
}

void LineCollection::clear() {
  std::vector<char>().swap(text_);
  index_.clear();
  index_.shrink_to_fit();
  count_ = 0;
}

std::size_t LineCollection::allocatedBytes() const {
  return text_.capacity() + index_.capacity() * sizeof(index_[0]) +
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
