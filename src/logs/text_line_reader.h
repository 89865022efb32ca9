#pragma once
// Reads the text lines of a log: CR ends a line and consumes one LF directly after it; an LF
// elsewhere is an ordinary character; a line keeps its first 255 characters and the rest is
// skipped; Ctrl+Z (26) ends the file; a last line without a line end is read; an empty file has
// no lines.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

inline constexpr std::size_t MaxLineLength = 255;
inline constexpr std::size_t LineReaderBlock = std::size_t{64} * 1024;

class TextLineReader {
 public:
  // Streams lines from an open file descriptor, read through os() in blocks of 64 KiB. The fd is
  // not owned.
  explicit TextLineReader(int fd);
  // Reads lines from `bytes` (which must outlive the reader), handed over in blocks of
  // `blockSize` bytes as if read from a file; small blocks test lines that span blocks.
  explicit TextLineReader(std::string_view bytes, std::size_t blockSize = LineReaderBlock);
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  // Sets `line` to the next line (at most 255 characters) and returns true; false at the end of
  // the file or after a read failure (see failed()). The view is valid until the next call.
  bool next(std::string_view& line) {
    // The common case, inline: the line ends with a CR inside the current block.
    if (stopIndex_ < stopCount_ && !spanning_) {
      const std::uint32_t stop = stops_[stopIndex_];
      if (buf_[stop] == '\r' && stop + 1 < end_) {
        const std::size_t length = stop - pos_;
        line = std::string_view(buf_.get() + pos_, length < MaxLineLength ? length : MaxLineLength);
        ++stopIndex_;
        pos_ = stop + (buf_[stop + 1] == '\n' ? 2 : 1);
        return true;
      }
    }
    return read(line, false) == Got::Line;
  }
  // What nextInBlock() gave.
  enum class Got {
    Line,     // `line` holds the next line
    Pending,  // a block was read and the line goes on after it: ask again
    End,      // the end of the text, or a read failed (failed())
  };
  // As next(), but reads at most one block (64 KiB) a call, so that a caller that shows
  // progress or can be given up answers as soon on a file without line ends as on any other.
  Got nextInBlock(std::string_view& line) { return read(line, true); }
  // Reads no further than the first `bytes` of the file (for a log as it was at a moment when
  // its size was taken, whatever is appended to it since).
  void limitTo(std::uint64_t bytes) { limit_ = bytes; }
  // True when a read of the file failed; no further lines are given then.
  bool failed() const { return failed_; }
  // The bytes read from the file (or handed over) so far, for showing progress: the lines given
  // lie within them.
  std::uint64_t consumed() const { return consumed_; }

 private:
  // The next line, reading as many blocks as it takes, or (oneBlock) at most one.
  Got read(std::string_view& line, bool oneBlock);
  bool fill();  // reads the next block; false at the end or on failure

  int fd_ = -1;
  std::string_view source_;  // bytes still to hand over when reading from memory
  std::size_t blockSize_ = LineReaderBlock;
  std::unique_ptr<char[]> buf_;
  std::unique_ptr<std::uint32_t[]> stops_;  // offsets of the block's CRs and Ctrl+Zs
  std::size_t stopCount_ = 0;
  std::size_t stopIndex_ = 0;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t consumed_ = 0;
  std::uint64_t limit_ = UINT64_MAX;
  bool ctrlZ_ = false;  // the current block ends at a Ctrl+Z
  bool ended_ = false;  // no more blocks: end of file, Ctrl+Z or failure
  bool failed_ = false;
  bool pendingLf_ = false;  // the last block ended with CR: skip one LF at the next block's start
  std::string carry_;       // a line that spans blocks
  bool spanning_ = false;   // carry_ holds the start of the line being read
};

// The lines of a whole byte buffer, by the same rules.
std::vector<std::string> SplitTextLines(std::string_view bytes);

// Writes the offsets of every CR (13) and Ctrl+Z (26) in [data, data + size) to `out`, which
// must have room for `size` entries, and returns their count: the places where a line or the
// text can end, found 64 bytes a step.
std::size_t FindLineStops(const char* data, std::size_t size, std::uint32_t* out);

}  // namespace qb
