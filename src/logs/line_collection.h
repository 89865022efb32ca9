#pragma once
// The lines of one text file, held compactly: every line's characters one after another in
// one contiguous buffer, and an index of 32-bit end offsets in blocks (so that growing the
// index never copies it). An empty line costs only its index entry (4 bytes).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace qb {

class TextLineReader;

// The most a log viewer holds: characters plus 4 bytes of index a line. Reading stops
// quietly at this budget, so one huge file cannot take all the memory of the program.
inline constexpr std::size_t LineBudget = std::size_t{256} << 20;

class LineCollection {
 public:
  // An empty collection that holds at most `budget` bytes (see heldBytes()); budgets above
  // 4 GiB - 1 are taken as that, the reach of the 32-bit offsets.
  explicit LineCollection(std::size_t budget = LineBudget);
  ~LineCollection();
  LineCollection(const LineCollection&) = delete;
  LineCollection& operator=(const LineCollection&) = delete;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Line i (0-based, i < size()); valid until the next append() or clear().
  std::string_view line(std::size_t i) const {
    const std::uint32_t begin = i == 0 ? 0 : endOf(i - 1);
    return {text_ + begin, endOf(i) - begin};
  }
  // Adds `line` at the end and returns true; returns false and adds nothing when the held
  // bytes would pass the budget.
  bool append(std::string_view line) {
    // The common case, inline: room in the text buffer and in the last index block.
    const std::size_t n = line.size();
    if (count_ % IndexBlock != 0 && n <= capacity_ - size_ &&
        n + sizeof(std::uint32_t) <= budget_ - heldBytes()) {
      if (n) std::memcpy(text_ + size_, line.data(), n);
      size_ += n;
      index_.back()[count_ % IndexBlock] = static_cast<std::uint32_t>(size_);
      ++count_;
      return true;
    }
    return appendSlow(line);
  }
  // Makes room for `textBytes` more characters at once, so that a file of known size is
  // read without the buffer being copied as it grows. Never beyond the budget.
  void reserveText(std::size_t textBytes);
  // Drops every line and frees the memory.
  void clear();

  std::size_t budget() const { return budget_; }
  // Characters plus 4 bytes a line: what the budget counts.
  std::size_t heldBytes() const { return size_ + count_ * sizeof(std::uint32_t); }
  // The memory actually taken, spare capacity included.
  std::size_t allocatedBytes() const;

 private:
  static constexpr std::size_t IndexBlock = 4096;  // entries per index block
  std::uint32_t endOf(std::size_t i) const { return index_[i / IndexBlock][i % IndexBlock]; }
  bool appendSlow(std::string_view line);
  // Makes the text buffer hold `capacity` bytes, keeping its contents.
  void growText(std::size_t capacity);

  std::size_t budget_;
  char* text_ = nullptr;  // malloc'd, so that growing a large buffer can remap it in place
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::vector<std::unique_ptr<std::uint32_t[]>> index_;
  std::size_t count_ = 0;
};

// Appends the lines of `reader` to `lines` until the reader ends or the budget is reached,
// and returns the length of the longest line appended (0 when none).
std::size_t ReadLines(TextLineReader& reader, LineCollection& lines);

// Reads the file open as `fd` (through os(), from its present position) into `lines`:
// reserves the file's size first, then ReadLines. Returns the longest line's length. A read
// failure ends the reading; the lines read before it stay.
std::size_t ReadLines(int fd, LineCollection& lines);

}  // namespace qb
