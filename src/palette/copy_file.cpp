#include "palette/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {

namespace {

constexpr std::size_t kBlockSize = 2048;

// Creates a new, empty file beside `target` that nobody else has; nothing open on failure.
FileHandle createTemporary(const std::string& target, std::string& name) {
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

// Copies until the end of `from`; false when a step fails or more than `maxBytes` come.
bool copyBlocks(int from, int to, std::uint64_t maxBytes) {
  char block[kBlockSize];
  std::uint64_t copied = 0;
  for (;;) {
    ssize_t got = os().read(from, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    copied += static_cast<std::uint64_t>(got);
    if (copied > maxBytes) return false;
    ssize_t put = os().write(to, block, static_cast<std::size_t>(got));
    // A write that stores fewer bytes than were read (a full disk) ends the copy as failed.
    if (put != got) return false;
  }
}

bool duplicate(const std::string& source, const std::string& target, std::uint64_t maxBytes) {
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
  FileHandle out = createTemporary(target, temporary);
  if (!out) return false;
  bool copied = copyBlocks(in.fd(), out.fd(), maxBytes) && os().fsync(out.fd()) == 0;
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
  if (duplicate(source, target, maxBytes)) return true;
  reporter().error("Error duplicating file");
  return false;
}

}  // namespace qb
