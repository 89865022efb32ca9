#pragma once
// The file that a command reads rows from (import, count): the file named on its command line,
// or standard input for "-"; and the refusals of its rows, named as they are met.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "sys/file_handle.h"
#include "tool/csv_rows.h"

namespace qb {

class LongWork;

class RowsFile {
 public:
  // Opens `file` to read ("-": standard input, which is not opened). When it cannot be opened,
  // "Could not open FILE: <why>" is reported and opened() is false.
  explicit RowsFile(const std::string& file);

  bool opened() const { return opened_; }
  int fd() const { return handle_ ? handle_.fd() : 0; }
  // How the messages name the file: its name, or "standard input".
  const std::string& shown() const { return shown_; }

  // Tells `work` that `read` bytes of the file are read: of its size when it is a regular file
  // that is not empty, of a size unknown otherwise. False when the work must stop.
  bool advance(LongWork& work, std::uint64_t read) const;

 private:
  std::string shown_;
  FileHandle handle_;
  bool opened_ = false;
  std::uint64_t size_ = 0;  // 0: not known
};

// Names the refusals of a file's rows through reporter(), each as "<shown>: row N: <why>" (a
// refusal of the whole file without the row), the first hundred only.
class RefusalNames {
 public:
  explicit RefusalNames(std::string shown) : shown_(std::move(shown)) {}

  void name(const ImportRefusal& refusal);
  // Says how many were refused past those named ("<shown>: N more rows were refused"), if any.
  void finish() const;
  // How many were refused.
  std::size_t count() const { return count_; }

 private:
  std::string shown_;
  std::size_t count_ = 0;
};

}  // namespace qb
