#include "sys/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {

namespace {

// What a write that stores fewer bytes than it was given means: the copy over a file takes it
// as a full disk and fails; the copy into a new file writes the rest.
enum class ShortWrite { Fails, Completed };

// Copies `from` to its end into `to`, a block of `blockSize` bytes at a time; false (with errno
// from the failed call) when a read or a write fails or more than `maxBytes` come.
bool CopyBlocks(int from, int to, std::size_t blockSize, std::uint64_t maxBytes,
                ShortWrite shortWrite) {
  std::vector<char> block(blockSize);
  std::uint64_t copied = 0;
  for (;;) {
    const ssize_t got = os().read(from, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    copied += static_cast<std::uint64_t>(got);
    if (copied > maxBytes) return false;
    const auto count = static_cast<std::size_t>(got);
    if (shortWrite == ShortWrite::Completed) {
      if (!WriteFully(to, block.data(), count)) return false;
    } else if (os().write(to, block.data(), count) != got) {
      return false;
    }
  }
}

// Creates a new, empty file beside `target` that nobody else has; nothing open on failure.
FileHandle CreateTemporary(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%d.%llx.tmp", static_cast<int>(::getpid()),
                  static_cast<unsigned long long>(os().clockNanos()) +
                      static_cast<unsigned long long>(attempt));
    name = target + suffix;
    FileHandle file = FileHandle::open(name, O_RDWR | O_CREAT | O_EXCL, 0644);
    if (file || errno != EEXIST) return file;
  }
  return FileHandle();
}

bool CopyOver(const std::string& source, const std::string& target, std::uint64_t maxBytes) {
  FileHandle in = FileHandle::openData(source, O_RDWR);
  if (!in) return false;
  const off_t size = os().fileSize(in.fd());
  if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes) return false;

  // The same file under two names (or links) would be emptied before it is read.
  struct stat from {};
  struct stat to {};
  if (os().fstat(in.fd(), &from) == 0 && ::stat(target.c_str(), &to) == 0 &&
      from.st_dev == to.st_dev && from.st_ino == to.st_ino)
    return in.close();

  std::string temporary;
  FileHandle out = CreateTemporary(target, temporary);
  if (!out) return false;
  const bool copied =
      CopyBlocks(in.fd(), out.fd(), 2048, maxBytes, ShortWrite::Fails) && os().fsync(out.fd()) == 0;
  bool closed = out.close();
  closed = in.close() && closed;
  if (!copied || !closed || os().rename(temporary, target) != 0) {
    os().unlink(temporary);
    return false;
  }
  // The rename itself reaches the disk with the folder; a failure here leaves a complete
  // file in place, so it is not reported.
  SyncFolderOf(target);
  return true;
}

}  // namespace

bool CopyFile(const std::string& source, const std::string& target, std::uint64_t maxBytes) {
  if (CopyOver(source, target, maxBytes)) return true;
  reporter().error("Error duplicating file");
  return false;
}

bool CopyToNewFile(const std::string& source, const std::string& target) {
  // A FIFO or a device put where a file was expected is refused without waiting on it.
  const FileHandle from = FileHandle::openData(source, O_RDONLY);
  if (!from) return false;
  FileHandle to = FileHandle::open(target, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (!to) return false;
  bool ok = CopyBlocks(from.fd(), to.fd(), std::size_t{64} * 1024,
                       std::numeric_limits<std::uint64_t>::max(), ShortWrite::Completed) &&
            os().fsync(to.fd()) == 0;
  ok = to.close() && ok && SyncFolderOf(target);
  if (!ok) {
    const int error = errno;
    os().unlink(target);
    errno = error;
  }
  return ok;
}

}  // namespace qb
