#include "logs/line_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "logs/text_line_reader.h"
#include "sys/os.h"

namespace qb {

namespace {
constexpr char Cr = 13;
constexpr char Lf = 10;
constexpr char CtrlZ = 26;

// The spacing of the line starts kept: at least this many lines and bytes apart, but never
// further apart than MaxGap bytes, so that finding a line reads little of the file. A line of
// MaxGap bytes or more is never read to its end by the lookups: they take its end from the
// pass.
constexpr std::int64_t MinLines = 32;
constexpr off_t MinGap = off_t{4} * 1024;
constexpr off_t MaxGap = off_t{256} * 1024;
// How much of the text before the resume point must be unchanged for the pass to go on.
constexpr off_t FingerprintBytes = 64;
// The reads outside the pass: a screenful of lines, or a look back from a line's start.
constexpr std::size_t LookBlock = std::size_t{16} * 1024;

ssize_t ReadAt(int fd, char* buf, std::size_t count, off_t at) {
  ssize_t got = 0;
  do {
    got = os().pread(fd, buf, count, at);
  } while (got < 0 && errno == EINTR);
  return got;
}

// Reads up to `count` bytes at `at` into `buf`, going on after a short read; returns how many
// it read (fewer at the end of the file or when a read fails).
std::size_t ReadUpTo(int fd, char* buf, std::size_t count, off_t at) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ReadAt(fd, buf + done, count - done, at + static_cast<off_t>(done));
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// Reads `count` bytes at `at` into `out`; false when the file holds fewer or a read fails.
bool ReadExactly(int fd, std::string& out, std::size_t count, off_t at) {
  out.resize(count);
  return ReadUpTo(fd, out.data(), count, at) == count;
}
}  // namespace

// Walks the lines of the file forward from a line start, a block at a time through the
// index's buffer: each line's start, its length up to its CR or to the end of the text, and
// whether a CR ended it.
class LineIndex::Walker {
 public:
  struct Line {
    off_t start;
    off_t length;
    bool ended;  // by a CR; otherwise the text ends inside it
  };

  // From `start`; `skipLf`: a CR comes just before, so an LF at `start` still belongs to it.
  Walker(LineIndex& index, off_t start, bool skipLf) : ix_(index), pos_(start), skipLf_(skipLf) {}

  // The next line; false at the end of the text (the end of the file right after a line end,
  // a Ctrl+Z at the start of a line) or once a read failed.
  // NOLINTNEXTLINE(readability-function-cognitive-complexity): CR, LF and Ctrl+Z per block
  bool next(Line& line) {
    if (ended_) return false;
    if (skipLf_) {
      if (!cover(pos_)) return false;
      if (ix_.buf_[pos_ - bufStart_] == Lf) ++pos_;
      skipLf_ = false;
    }
    const off_t start = pos_;
    for (;;) {
      if (!cover(pos_)) {
        if (failed_ || pos_ == start) return false;
        line = {start, pos_ - start, false};  // a last line without a line end
        return true;
      }
      const auto rel = static_cast<std::uint32_t>(pos_ - bufStart_);
      while (stopIndex_ < stopCount_ && ix_.stops_[stopIndex_] < rel) ++stopIndex_;
      if (stopIndex_ == stopCount_) {
        pos_ = bufStart_ + static_cast<off_t>(bufLength_);
        if (pos_ - start > MaxGap) return longLine(start, line);
        continue;
      }
      const std::uint32_t stop = ix_.stops_[stopIndex_++];
      const off_t at = bufStart_ + stop;
      if (ix_.buf_[stop] == CtrlZ) {
        ended_ = true;
        if (at == start) return false;
        line = {start, at - start, false};
        return true;
      }
      line = {start, at - start, true};
      pos_ = at + 1;
      if (stop + 1 < bufLength_) {
        if (ix_.buf_[stop + 1] == Lf) ++pos_;
      } else {
        skipLf_ = true;  // decided by the next block
      }
      return true;
    }
  }

  // The characters shown of `line`, the line next() gave last: at most its first 255.
  std::string text(const Line& line) const {
    const auto n = static_cast<std::size_t>(std::min<off_t>(line.length, MaxLineLength));
    if (line.start >= bufStart_ && line.start + static_cast<off_t>(n) <= bufEnd())
      return {ix_.buf_.get() + (line.start - bufStart_), n};
    std::string s;
    if (!ReadExactly(ix_.fd_, s, n, line.start)) s.clear();
    return s;
  }

  bool failed() const { return failed_; }

 private:
  off_t bufEnd() const { return bufStart_ + static_cast<off_t>(bufLength_); }

  // The line at `start` has gone on for more than MaxGap bytes: it is not read to its end. When
  // the pass has found the line after it, the walk goes on there (the pass keeps the start of
  // every line after one that long); when the pass is complete, the line runs to the end of the
  // text; otherwise the walk ends with it, and the lines after it come once the pass has found
  // its end. Either way no line costs more than MaxGap bytes of reading.
  bool longLine(off_t start, Line& line) {
    if (const std::optional<off_t> after = ix_.knownStartAfter(start)) {
      line = {start, *after - start, true};
      pos_ = *after;
      skipLf_ = *after == ix_.resume_ && ix_.resumeSkipsLf_;
      return true;
    }
    ended_ = true;
    line = {start, (ix_.complete_ ? std::max(ix_.textEnd_, pos_) : pos_) - start, false};
    return true;
  }

  // Makes the block in the buffer hold offset `at`, reading it when it does not; false at the
  // end of the file or on a failed read, and the walk has then ended.
  bool cover(off_t at) {
    if (at >= bufStart_ && at < bufEnd()) return true;
    const ssize_t got = ReadAt(ix_.fd_, ix_.buf_.get(), ix_.bufSize_, at);
    if (got <= 0) {
      failed_ = got < 0;
      ended_ = true;
      return false;
    }
    bufStart_ = at;
    bufLength_ = static_cast<std::size_t>(got);
    stopCount_ = FindLineStops(ix_.buf_.get(), bufLength_, ix_.stops_.get());
    stopIndex_ = 0;
    return true;
  }

  LineIndex& ix_;
  off_t pos_;
  bool skipLf_;
  off_t bufStart_ = 0;
  std::size_t bufLength_ = 0;
  std::size_t stopCount_ = 0;
  std::size_t stopIndex_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

LineIndex::LineIndex(int fd, std::size_t blockSize)
    : fd_(fd),
      blockSize_(std::max<std::size_t>(blockSize, 1)),
      lookBlock_(std::min(blockSize_, LookBlock)) {
  useBuffers(lookBlock_);
  checkpoints_.push_back({0, 0});
}

void LineIndex::useBuffers(std::size_t size) {
  if (size == bufSize_) return;
  buf_ = std::make_unique_for_overwrite<char[]>(size);
  stops_ = std::make_unique_for_overwrite<std::uint32_t[]>(size);
  bufSize_ = size;
}

LineIndex::~LineIndex() = default;

std::size_t LineIndex::longest() const {
  return std::max(longest_,
                  static_cast<std::size_t>(std::min<off_t>(scan_ - resume_, MaxLineLength)));
}

std::size_t LineIndex::indexBytes() const {
  return checkpoints_.capacity() * sizeof(Checkpoint);
}

void LineIndex::keepFingerprint() {
  const off_t from = std::max<off_t>(0, scan_ - FingerprintBytes);
  if (!ReadExactly(fd_, fingerprint_, static_cast<std::size_t>(scan_ - from), from))
    fingerprint_.clear();
}

std::optional<off_t> LineIndex::knownStartAfter(off_t start) const {
  const auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), start,
                                   [](off_t v, const Checkpoint& c) { return v < c.start; });
  if (it != checkpoints_.end()) return it->start;
  if (resume_ > start) return resume_;
  return std::nullopt;
}

off_t LineIndex::knownStartAt(off_t at) const {
  return at >= resume_ ? resume_ : checkpointForOffset(at).start;
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): the stops of a block in one pass
bool LineIndex::advance(std::size_t bytes) {
  if (complete_) return false;
  useBuffers(blockSize_);
  // The pass runs over the stops of each block itself, not line by line through a Walker:
  // it is the one loop that sees every line of the file. It stops after `bytes` bytes wherever
  // they end, inside a line too, so that a file without line ends is gone through in slices
  // as short as any other.
  const off_t stopAt = scan_ + static_cast<off_t>(std::max<std::size_t>(bytes, 1));
  off_t at = scan_;              // where the next block starts
  off_t lineStart = resume_;     // where the line being read starts
  bool skipLf = resumeSkipsLf_;  // (only ever when lineStart == at)
  std::int64_t lines = lines_;
  auto longest = static_cast<off_t>(longest_);
  Checkpoint last = checkpoints_.back();
  // A line start is kept when it lies far enough from the last one kept, and so is the start
  // of every line of MaxGap bytes or more (and with it the start of the line after it), so
  // that a long line is never read to its end to find the line before or after it.
  auto keep = [&](off_t start, std::int64_t line, off_t length) {
    const off_t gap = start - last.start;
    if (line > last.line &&
        ((line - last.line >= MinLines && gap >= MinGap) || gap >= MaxGap || length >= MaxGap)) {
      last = {start, line};
      checkpoints_.push_back(last);
    }
  };
  auto save = [&](off_t scanned) {
    lines_ = lines;
    longest_ = static_cast<std::size_t>(longest);
    resume_ = lineStart;
    resumeSkipsLf_ = skipLf;
    scan_ = scanned;
    keepFingerprint();
  };
  // The text ends at `end`: a last line without a line end is the one the pass goes on with
  // when the file grows.
  auto finish = [&](off_t end) {
    if (end > lineStart) keep(lineStart, lines, end - lineStart);
    save(end);
    complete_ = true;
    textEnd_ = end;
    useBuffers(lookBlock_);  // what is left to read is a screenful at a time
    return false;
  };
  while (at < stopAt) {
    const auto want =
        static_cast<std::size_t>(std::min<off_t>(stopAt - at, static_cast<off_t>(bufSize_)));
    const ssize_t got = ReadAt(fd_, buf_.get(), want, at);
    if (got <= 0) {  // the end of the file, or a failed read (the line it cut is not given)
      failed_ = got < 0;
      return finish(failed_ ? lineStart : at);
    }
    const char* b = buf_.get();
    const auto n = static_cast<std::size_t>(got);
    if (skipLf) {
      skipLf = false;
      if (b[0] == Lf) lineStart = at + 1;
    }
    const std::size_t count = FindLineStops(b, n, stops_.get());
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint32_t stop = stops_[k];
      const off_t pos = at + stop;
      if (b[stop] == CtrlZ) return finish(pos);
      keep(lineStart, lines, pos - lineStart);
      longest = std::max(longest, std::min<off_t>(pos - lineStart, MaxLineLength));
      ++lines;
      if (stop + 1 < n) {
        lineStart = pos + 1 + (b[stop + 1] == Lf ? 1 : 0);
      } else {
        lineStart = pos + 1;
        skipLf = true;  // decided by the next block
      }
    }
    at += got;
  }
  save(at);
  return true;
}

bool LineIndex::takeChange() {
  struct stat st {};
  if (os().fstat(fd_, &st) != 0 || st.st_size < scan_) return false;
  // (A fingerprint that could not be taken cannot vouch for the text.)
  if (static_cast<off_t>(fingerprint_.size()) != std::min(scan_, FingerprintBytes)) return false;
  std::string now;
  const off_t from = scan_ - static_cast<off_t>(fingerprint_.size());
  if (!ReadExactly(fd_, now, fingerprint_.size(), from) || now != fingerprint_) return false;
  complete_ = false;
  failed_ = false;
  return true;
}

const LineIndex::Checkpoint& LineIndex::checkpointForLine(std::int64_t n) const {
  auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), n,
                             [](std::int64_t v, const Checkpoint& c) { return v < c.line; });
  return *std::prev(it);
}

const LineIndex::Checkpoint& LineIndex::checkpointForOffset(off_t start) const {
  auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), start,
                             [](off_t v, const Checkpoint& c) { return v < c.start; });
  return *std::prev(it);
}

std::optional<off_t> LineIndex::lineStart(std::int64_t n) {
  if (n < 0 || n > lines_) return std::nullopt;
  if (n == lines_ && !resumeSkipsLf_) return resume_;
  const Checkpoint& from = checkpointForLine(n);
  if (from.line == n) return from.start;
  Walker walk(*this, from.start, false);
  Walker::Line line{};
  for (std::int64_t k = from.line; walk.next(line); ++k)
    if (k == n) return line.start;
  return std::nullopt;
}

std::optional<std::int64_t> LineIndex::lineNumber(off_t start) {
  if (start < 0 || start > resume_ + (resumeSkipsLf_ ? 1 : 0)) return std::nullopt;
  const Checkpoint& from = checkpointForOffset(start);
  if (from.start == start) return from.line;
  Walker walk(*this, from.start, false);
  Walker::Line line{};
  for (std::int64_t k = from.line; walk.next(line); ++k) {
    if (line.start == start) return k;
    if (line.start > start) break;
  }
  return std::nullopt;
}

std::vector<IndexedLine> LineIndex::readLines(off_t start, std::size_t count) {
  std::vector<IndexedLine> out;
  if (complete_ && start >= textEnd_) return out;
  Walker walk(*this, start, false);
  Walker::Line line{};
  while (out.size() < count && walk.next(line)) out.push_back({line.start, walk.text(line)});
  return out;
}

bool LineIndex::loadBack(off_t end, std::size_t want) {
  if (!back_) back_ = std::make_unique_for_overwrite<char[]>(lookBlock_);
  const off_t from = std::max<off_t>(0, end - static_cast<off_t>(std::min(want, lookBlock_)));
  const auto n = static_cast<std::size_t>(end - from);
  const std::size_t got = ReadUpTo(fd_, back_.get(), n, from);  // less when cut short or failed
  backStart_ = from;
  backLength_ = got;
  return got == n && n > 0;
}

int LineIndex::byteAt(off_t at) {
  if (at < 0) return -1;
  if (at < backStart_ || at >= backStart_ + static_cast<off_t>(backLength_)) {
    // Looks go backwards: the bytes before `at` are likely wanted next.
    if (!loadBack(at + 1, 4096)) return -1;
  }
  return static_cast<unsigned char>(back_[at - backStart_]);
}

std::optional<off_t> LineIndex::lastCrBefore(off_t end, off_t floor, bool& readFailed) {
  readFailed = false;
  // Lines are short as a rule: a small read first, larger ones for a long line.
  std::size_t chunk = 4096;
  for (off_t hi = end; hi > floor;) {
    if (hi <= backStart_ || hi > backStart_ + static_cast<off_t>(backLength_)) {
      if (!loadBack(hi, std::min(chunk, static_cast<std::size_t>(hi - floor)))) {
        readFailed = true;  // cut short or failed: nothing to find
        return std::nullopt;
      }
      chunk = std::min(lookBlock_, 2 * chunk);
    }
    const off_t lo = std::max(backStart_, floor);
    const auto n = static_cast<std::size_t>(hi - lo);
    const char* from = back_.get() + (lo - backStart_);
    if (const void* p = memrchr(from, Cr, n)) return lo + (static_cast<const char*>(p) - from);
    hi = lo;
  }
  return std::nullopt;
}

off_t LineIndex::startOfLineEndingAt(off_t end) {
  // Where the pass has been, a line of MaxGap bytes or more starts at a kept line start: the
  // look back goes no further than that (and one byte more, for the LF of a CR LF before it).
  const off_t floor = std::max<off_t>(0, std::min(end, scan_) - MaxGap - 1);
  bool readFailed = false;
  const std::optional<off_t> cr = lastCrBefore(end, floor, readFailed);
  if (!cr) return floor > 0 && !readFailed ? knownStartAt(floor + 1) : 0;
  off_t start = *cr + 1;
  if (start < end && byteAt(start) == Lf) ++start;
  return start;
}

std::optional<off_t> LineIndex::previousLineStart(off_t start) {
  backLength_ = 0;  // what was read for an earlier call may have changed since
  return startBefore(start);
}

std::optional<off_t> LineIndex::startBefore(off_t start) {
  if (start <= 0) return std::nullopt;
  // The line before ends at the CR just before `start`, or at the CR before its LF.
  off_t end = start - 1;
  if (start >= 2 && byteAt(start - 1) == Lf && byteAt(start - 2) == Cr) end = start - 2;
  return startOfLineEndingAt(end);
}

std::vector<off_t> LineIndex::lastLineStarts(std::size_t count) {
  backLength_ = 0;
  off_t end = complete_ ? textEnd_ : os().fileSize(fd_);
  for (;;) {
    std::vector<off_t> starts;
    if (end <= 0 || count == 0) return starts;
    // The last line's text ends at its CR, or at the end when no line end closes it.
    off_t last = end;
    const int final = byteAt(end - 1);
    if (final == Cr)
      last = end - 1;
    else if (final == Lf && end >= 2 && byteAt(end - 2) == Cr)
      last = end - 2;
    starts.push_back(startOfLineEndingAt(last));
    while (starts.size() < count && starts.back() > 0)
      starts.push_back(*startBefore(starts.back()));
    std::reverse(starts.begin(), starts.end());
    if (complete_) return starts;
    // A Ctrl+Z among these lines ends the text there.
    off_t ctrlZ = -1;
    for (off_t at = starts.front(); at < end && ctrlZ < 0;) {
      const auto n = static_cast<std::size_t>(std::min(end - at, static_cast<off_t>(bufSize_)));
      const ssize_t got = ReadAt(fd_, buf_.get(), n, at);
      if (got <= 0) break;
      if (const void* p = std::memchr(buf_.get(), CtrlZ, static_cast<std::size_t>(got)))
        ctrlZ = at + (static_cast<const char*>(p) - buf_.get());
      at += got;
    }
    if (ctrlZ < 0) return starts;
    end = ctrlZ;
  }
}

}  // namespace qb
