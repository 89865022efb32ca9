#include "tool/text_output.h"

#include <cerrno>

#include "sys/file_io.h"
#include "tool/terminal_progress.h"

namespace qb {

Output::Output(int fd) : fd_(fd) {
  buffer_.reserve(FlushAt + 4096);
}

Output::~Output() {
  flush();
}

void Output::drain() {
  // The output may go to the terminal that shows the progress line.
  if (!buffer_.empty()) ClearProgressLine();
  if (error_ == 0 && !buffer_.empty() && !WriteFully(fd_, buffer_.data(), buffer_.size()))
    error_ = errno != 0 ? errno : EIO;
  buffer_.clear();
}

bool Output::flush() {
  drain();
  return error_ == 0;
}

}  // namespace qb
