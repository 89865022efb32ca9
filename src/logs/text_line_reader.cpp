/*
 * Splits a byte stream into lines by first indexing the offsets of CR and Ctrl+Z in a block, then
 * cutting lines at those offsets. fill() loads a block and calls FindLineStops; read() consumes
 * the stops in order and calls fill() again once the block is used up. A line within one block is
 * returned as a view into buf_, while one that crosses blocks is gathered in carry_. pos_ and
 * stopIndex_ have to move together, since the inline next() takes stops_[stopIndex_] as the first
 * stop at or after pos_.
 */
#include "logs/text_line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sys/os.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qb {

namespace {
constexpr char Cr = 13;
constexpr char Lf = 10;
constexpr char CtrlZ = 26;

#if defined(__x86_64__)
__attribute__((target("avx2"))) std::size_t IndexStopsAvx2(const char* data, std::size_t size,
                                                           std::uint32_t* out) {
  std::size_t n = 0;
  std::size_t i = 0;
  const __m256i cr = _mm256_set1_epi8(Cr);
  const __m256i z = _mm256_set1_epi8(CtrlZ);
  auto mask32 = [&](std::size_t at) __attribute__((target("avx2"))) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
    // The cast to 32 bits comes before the widening: a match in byte 31 makes the int negative,
    // and sign extension would then set the upper 32 bits as false stops.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(v, z)))));
  };
  for (; i + 64 <= size; i += 64) {
    std::uint64_t m = mask32(i) | mask32(i + 32) << 32;
    while (m) {
      // The lowest set bit is the nearest match, so offsets come out ascending: at i = 64 a mask
      // of binary 1010 yields 65 and 67.
      out[n++] = static_cast<std::uint32_t>(i + static_cast<std::size_t>(__builtin_ctzll(m)));
      m &= m - 1;
    }
  }
  for (; i < size; ++i)
    if (data[i] == Cr || data[i] == CtrlZ) out[n++] = static_cast<std::uint32_t>(i);
  return n;
}
#endif

}  // namespace

std::size_t FindLineStops(const char* data, std::size_t size, std::uint32_t* out) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return IndexStopsAvx2(data, size, out);
#endif
  std::size_t n = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(Cr);
  const __m128i z = _mm_set1_epi8(CtrlZ);
  auto mask16 = [&](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    return static_cast<std::uint64_t>(static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, z)))));
  };
  for (; i + 64 <= size; i += 64) {
    std::uint64_t m =
        mask16(i) | mask16(i + 16) << 16 | mask16(i + 32) << 32 | mask16(i + 48) << 48;
    while (m) {
      out[n++] = static_cast<std::uint32_t>(i + static_cast<std::size_t>(__builtin_ctzll(m)));
      m &= m - 1;
    }
  }
#endif
  for (; i < size; ++i)
    if (data[i] == Cr || data[i] == CtrlZ) out[n++] = static_cast<std::uint32_t>(i);
  return n;
}

TextLineReader::TextLineReader(int fd)
    : fd_(fd), buf_(new char[LineReaderBlock]), stops_(new std::uint32_t[LineReaderBlock]) {
  carry_.reserve(MaxLineLength);
}

// A block size of 0 becomes 1, because fill() takes an empty block as the end of the text. fd_
// keeps its default of -1, which sends fill() to source_.
TextLineReader::TextLineReader(std::string_view bytes, std::size_t blockSize)
    : source_(bytes),
      blockSize_(blockSize ? blockSize : 1),
      buf_(new char[blockSize_]),
      stops_(new std::uint32_t[blockSize_]) {
  carry_.reserve(MaxLineLength);
}

TextLineReader::~TextLineReader() = default;

bool TextLineReader::fill() {
  if (ended_ || ctrlZ_) {
    ended_ = true;
    return false;
  }
  std::size_t got = 0;
  if (fd_ >= 0) {
    ssize_t r = 0;
    do {
      // Once limit_ bytes are consumed the request shrinks to 0 bytes, and a result of 0 is
      // handled below as the end of the file.
      r = os().read(
          fd_, buf_.get(),
          static_cast<std::size_t>(std::min<std::uint64_t>(blockSize_, limit_ - consumed_)));
    } while (r < 0 && errno == EINTR);
    if (r < 0) failed_ = true;
    if (r <= 0) {
      ended_ = true;
      return false;
    }
    got = static_cast<std::size_t>(r);
  } else {
    got = std::min(blockSize_, source_.size());
    if (got == 0) {
      ended_ = true;
      return false;
    }
    std::memcpy(buf_.get(), source_.data(), got);
    source_.remove_prefix(got);
  }
  consumed_ += got;
  pos_ = 0;
  end_ = got;
  stopCount_ = FindLineStops(buf_.get(), got, stops_.get());
  stopIndex_ = 0;
  return true;
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): lines across blocks, the end
TextLineReader::Got TextLineReader::read(std::string_view& line, bool oneBlock) {
  // Part of this line may have come from an earlier block (or call), kept in carry_.
  if (!spanning_) carry_.clear();
  bool filled = false;
  for (;;) {
    if (pos_ == end_) {
      if (oneBlock && filled) return Got::Pending;
      filled = true;
      if (!fill()) {
        // A partial line is given out only at a real end; after a failed read it is dropped.
        // Clearing spanning_ makes the next call return End.
        const bool last = !failed_ && spanning_;
        spanning_ = false;
        if (!last) return Got::End;
        line = carry_;  // a last line without a line end
        return Got::Line;
      }
      if (pendingLf_) {
        pendingLf_ = false;
        if (end_ > 0 && buf_[0] == Lf) pos_ = 1;
        continue;
      }
      if (end_ == 0) continue;
    }
    const char* start = buf_.get() + pos_;
    const std::size_t avail = end_ - pos_;
    const char* stop = start + avail;
    if (stopIndex_ < stopCount_) stop = buf_.get() + stops_[stopIndex_++];
    if (stop != start + avail && *stop == CtrlZ) {
      // A Ctrl+Z ends the file: the block ends there and no further block is read.
      end_ = static_cast<std::size_t>(stop - buf_.get());
      ctrlZ_ = true;
      stopCount_ = stopIndex_;  // nothing behind it counts
    }
    const char* cr = stop != start + avail && *stop == Cr ? stop : nullptr;
    const auto len = static_cast<std::size_t>(stop - start);
    if (!spanning_ && cr) {
      // The common case: the whole line lies in this block.
      line = std::string_view(start, std::min(len, MaxLineLength));
    } else if (len > 0 || cr) {  // (a Ctrl+Z at a line's start adds no line)
      // carry_ never exceeds 255 characters: with 200 held and 100 arriving, 55 are appended. Once
      // it is full, room is 0 and the rest of the line is passed over.
      const std::size_t room = MaxLineLength - carry_.size();
      carry_.append(start, std::min(len, room));
      spanning_ = true;
    }
    if (!cr) {
      pos_ = end_;
      continue;
    }
    pos_ += len + 1;
    if (pos_ < end_) {
      if (buf_[pos_] == Lf) ++pos_;
    } else {
      // The CR was the block's last byte, so whether an LF follows shows only in the next block;
      // without the flag, "ab\r" then "\ncd" would give "\ncd" as the second line.
      pendingLf_ = true;
    }
    if (spanning_) line = carry_;
    spanning_ = false;
    return Got::Line;
  }
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  TextLineReader reader(bytes);
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return lines;
}

}  // namespace qb
