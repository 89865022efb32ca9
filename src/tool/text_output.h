#pragma once
// What the companion writes: UTF-8 text, gathered in a large buffer and written in whole writes.

#include <string>
#include <string_view>

namespace qb {

class Output {
 public:
  // Writes to the descriptor `fd` (not owned).
  explicit Output(int fd);
  // Writes what is still buffered.
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Appends UTF-8 text; the buffer is written out whenever it passes 1 MiB.
  void write(std::string_view utf8) {
    buffer_ += utf8;
    if (buffer_.size() >= FlushAt && !held_) drain();
  }
  // The buffer itself, for building a line in place; call wrote() after.
  std::string& buffer() { return buffer_; }
  void wrote() {
    if (buffer_.size() >= FlushAt && !held_) drain();
  }
  // While held, everything is kept in the buffer, whatever its size (a command that holds the
  // register lock writes nothing that could block it); unheld, it is written out as usual.
  void hold(bool held) {
    held_ = held;
    wrote();
  }
  // Writes everything buffered. False (errno in error()) once any write has failed; nothing more
  // is written after a failure.
  bool flush();
  int error() const { return error_; }

 private:
  static constexpr std::size_t FlushAt = 1 << 20;
  void drain();

  int fd_;
  std::string buffer_;
  int error_ = 0;
  bool held_ = false;
};

}  // namespace qb
