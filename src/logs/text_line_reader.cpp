#include "logs/text_line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "stock/os.h"

namespace qb {

namespace {
constexpr char Cr = 13;
constexpr char Lf = 10;
constexpr char CtrlZ = 26;
}  // namespace

TextLineReader::TextLineReader(int fd) : fd_(fd), buf_(new char[LineReaderBlock]) {
  carry_.reserve(MaxLineLength);
}

TextLineReader::TextLineReader(std::string_view bytes, std::size_t blockSize)
    : source_(bytes), blockSize_(blockSize ? blockSize : 1), buf_(new char[blockSize_]) {
  carry_.reserve(MaxLineLength);
}

TextLineReader::~TextLineReader() = default;

bool TextLineReader::fill() {
  if (ended_ || ctrlZ_) {
    ended_ = true;
    return false;
  }
  std::size_t got;
  if (fd_ >= 0) {
    ssize_t r;
    do {
      r = os().read(fd_, buf_.get(), blockSize_);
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
  // A Ctrl+Z ends the file: the block ends there and no further block is read.
  if (const void* z = std::memchr(buf_.get(), CtrlZ, got)) {
    got = static_cast<std::size_t>(static_cast<const char*>(z) - buf_.get());
    ctrlZ_ = true;
  }
  pos_ = 0;
  end_ = got;
  return true;
}

bool TextLineReader::next(std::string_view& line) {
  bool spanning = false;  // part of this line came from an earlier block, kept in carry_
  carry_.clear();
  for (;;) {
    if (pos_ == end_) {
      if (!fill()) {
        if (failed_ || !spanning) return false;
        line = carry_;  // a last line without a line end
        return true;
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
    const auto* cr = static_cast<const char*>(std::memchr(start, Cr, avail));
    const std::size_t len = cr ? static_cast<std::size_t>(cr - start) : avail;
    if (!spanning && cr) {
      // The common case: the whole line lies in this block.
      line = std::string_view(start, std::min(len, MaxLineLength));
    } else {
      const std::size_t room = MaxLineLength - carry_.size();
      carry_.append(start, std::min(len, room));
      spanning = true;
    }
    if (!cr) {
      pos_ = end_;
      continue;
    }
    pos_ += len + 1;
    if (pos_ < end_) {
      if (buf_[pos_] == Lf) ++pos_;
    } else {
      pendingLf_ = true;
    }
    if (spanning) line = carry_;
    return true;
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
