#include "tool/text_output.h"

#include <array>
#include <cerrno>

#include "codepage/cp437.h"
#include "sys/file_io.h"

namespace qb {

namespace {

// The UTF-8 form of every code page 437 byte, worked out once.
struct Utf8Table {
  std::array<std::string, 256> forms;
  Utf8Table() {
    for (int b = 0; b < 256; ++b)
      codepage::appendUtf8(forms[b], codepage::cp437ToUnicode(static_cast<std::uint8_t>(b)));
  }
};

const Utf8Table& Table() {
  static const Utf8Table table;
  return table;
}

}  // namespace

void AppendCp437AsUtf8(std::string& out, std::string_view cp437) {
  const Utf8Table& table = Table();
  // Printable ASCII, the bulk of any register, is copied in runs.
  std::size_t run = 0;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto b = static_cast<unsigned char>(cp437[i]);
    if (b >= 32 && b < 127) continue;
    out.append(cp437.data() + run, i - run);
    out += table.forms[b];
    run = i + 1;
  }
  out.append(cp437.data() + run, cp437.size() - run);
}

Output::Output(int fd) : fd_(fd) {
  buffer_.reserve(FlushAt + 4096);
}

Output::~Output() {
  flush();
}

void Output::drain() {
  if (error_ == 0 && !buffer_.empty() && !WriteFully(fd_, buffer_.data(), buffer_.size()))
    error_ = errno != 0 ? errno : EIO;
  buffer_.clear();
}

bool Output::flush() {
  drain();
  return error_ == 0;
}

}  // namespace qb
