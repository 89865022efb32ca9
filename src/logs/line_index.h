#pragma once
// Where the lines of a text file start, by the rules of the text line reader (CR ends a line
// and takes one LF directly after it, a line shows at most 255 characters, Ctrl+Z ends the
// text). One forward pass over the file finds them and keeps them sparse: one line start in
// every stretch of at least 32 lines and 4 KiB (and at most 256 KiB), and the start of every
// line of 256 KiB or more, so the index takes well under a byte a line and no lookup reads a
// long line to its end. The lines in between are found again when they are needed, from the
// file itself: every read is a positioned read through os() (the file is never mapped, so a
// file cut short meanwhile cannot fault the program). Lines can be read from any line start,
// and the last lines can be found backwards from the end of the file before the pass is over.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb {

inline constexpr std::size_t LineIndexBlock = std::size_t{128} * 1024;

// One line as shown: where it starts in the file and its first 255 characters.
struct IndexedLine {
  off_t start = 0;
  std::string text;
  bool operator==(const IndexedLine&) const = default;
};

class LineIndex {
 public:
  // An index over the file open as `fd` (not owned), which must stay open while the index is
  // used. Nothing is read yet. The pass reads `blockSize` bytes at a time (beyond the bytes
  // that advance() is to go over, 16 KiB a read), the other reads at most 16 KiB (and no more
  // than `blockSize`); small blocks test lines that span blocks.
  explicit LineIndex(int fd, std::size_t blockSize = LineIndexBlock);
  ~LineIndex();
  LineIndex(const LineIndex&) = delete;
  LineIndex& operator=(const LineIndex&) = delete;

  // --- the pass ----------------------------------------------------------------------------
  // Goes on with the pass over `bytes` more bytes (at least one), wherever they end, inside a
  // line too, so that a slice costs the same on a file without line ends; returns false once
  // the pass is complete: it has reached the end of the file as it is now, or a Ctrl+Z, or a
  // read failed (failed()).
  bool advance(std::size_t bytes);
  bool complete() const { return complete_; }
  bool failed() const { return failed_; }
  // The lines found so far (with the one the pass is inside); the file's line count once
  // complete.
  std::int64_t lineCount() const { return lines_ + (scan_ > resume_ ? 1 : 0); }
  // The longest line found so far, at most 255.
  std::size_t longest() const;
  // Where the pass goes on: the start of the first line it has not seen the end of (or the
  // byte after the last CR, when an LF there would still belong to that CR). Every line that
  // starts before it has its number known (lineNumber).
  off_t resumeAt() const { return resume_; }
  // Where the pass reads on: every byte before it has been gone over.
  off_t scannedTo() const { return scan_; }
  // Where the text ends once complete: at the end of the file or at its first Ctrl+Z.
  off_t textEnd() const { return textEnd_; }

  // After the file changed: true when the text the pass has been through is still there,
  // unchanged in its last bytes (the file grew, or only what came after that text changed),
  // and the pass is then set to go on from where it stopped; false when the file was cut
  // into that text or rewritten, and the index must be built again.
  bool takeChange();

  // --- finding lines -----------------------------------------------------------------------
  // Where line n (from 0) starts, when the pass has found it (n < lineCount(), or n the next
  // line after the last one ended by a CR); nothing otherwise.
  std::optional<off_t> lineStart(std::int64_t n);
  // The number of the line that starts at `start`, when that is a line start the pass has
  // been past (start <= resumeAt()); nothing otherwise.
  std::optional<std::int64_t> lineNumber(off_t start);
  // Up to `count` lines from the line that starts at `start`, in file order; fewer at the end
  // of the text (or when a read fails), none from beyond the end of a complete pass.
  // A line of MaxGap (256 KiB) bytes or more is not read to its end: the lines go on after it
  // where the pass found its end, or stop with it while the pass has not found that yet.
  std::vector<IndexedLine> readLines(off_t start, std::size_t count);
  // Where the line before the one that starts at `start` starts; nothing for the first line.
  std::optional<off_t> previousLineStart(off_t start);
  // The starts of the last `count` lines of the text (all of them when it has fewer), in
  // file order, found backwards from the end without waiting for the pass. Until the pass is
  // complete the end is the file's end or a Ctrl+Z among those lines: a Ctrl+Z further up
  // is found only by the pass (so a window asks for them only once it is complete), and a
  // look back beyond the pass reads as far as the last line takes. Where the pass has been,
  // no look back reads more than MaxGap (256 KiB) for a line.
  std::vector<off_t> lastLineStarts(std::size_t count);

  // Memory taken by the index (its line starts), for the benchmarks. Its buffers add five
  // bytes a byte of a block during the pass (640 KiB), 96 KiB at most afterwards.
  std::size_t indexBytes() const;

 private:
  struct Checkpoint {
    off_t start;
    std::int64_t line;
  };
  class Walker;
  friend class Walker;

  // Backwards from the end: the bytes come through one block kept from read to read (back_),
  // which every public call starts afresh.
  // Reads [end - want, end) (from 0 at the most) into back_; false when it got less.
  bool loadBack(off_t end, std::size_t want);
  // The byte at `at`, or -1 past the end of the file or on a failed read.
  int byteAt(off_t at);
  // The last CR in [floor, end); nothing when there is none there, or when a read failed
  // (`readFailed`).
  std::optional<off_t> lastCrBefore(off_t end, off_t floor, bool& readFailed);
  // The first line start after `start` that the pass has found (kept, or where it goes on).
  std::optional<off_t> knownStartAfter(off_t start) const;
  // The start of the line that holds `at`, for a line of MaxGap bytes or more that the pass
  // has been over (whose start is kept, or is where the pass goes on).
  off_t knownStartAt(off_t at) const;
  std::optional<off_t> startBefore(off_t start);
  // The start of the line whose text ends at `end` (a CR, or the end of the text).
  off_t startOfLineEndingAt(off_t end);
  // The nearest checkpoint at or before line n, or at or before offset `start`.
  const Checkpoint& checkpointForLine(std::int64_t n) const;
  const Checkpoint& checkpointForOffset(off_t start) const;
  void keepFingerprint();

  // Makes buf_ and stops_ hold `size` bytes: a whole block during the pass, less after it.
  void useBuffers(std::size_t size);

  int fd_;
  std::size_t blockSize_;
  std::size_t lookBlock_;                   // the reads outside the pass, and its look ahead
  std::unique_ptr<char[]> buf_;             // one block, shared by the walkers
  std::unique_ptr<std::uint32_t[]> stops_;  // the block's CRs and Ctrl+Zs
  std::size_t bufSize_ = 0;
  std::vector<Checkpoint> checkpoints_;  // by line and by offset, both ascending
  std::int64_t lines_ = 0;               // lines ended by a CR
  std::size_t longest_ = 0;              // the longest of them, at most 255
  off_t resume_ = 0;                     // start of the first line not ended yet
  bool resumeSkipsLf_ = false;           // resume_ follows a CR: an LF there is skipped
  off_t scan_ = 0;                       // where the pass reads on (resume_ or beyond)
  bool complete_ = false;
  bool failed_ = false;
  off_t textEnd_ = 0;
  std::string fingerprint_;  // the bytes just before scan_, as the pass saw them
  std::unique_ptr<char[]> back_;
  off_t backStart_ = 0;
  std::size_t backLength_ = 0;
};

}  // namespace qb
