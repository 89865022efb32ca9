#pragma once
// An ext4 file system in an image file, mounted through a loop device, for the tests that cut
// the power: its copies are the disk as it stood, read back with their journal replayed.
// Mounting needs root, a loop device and e2fsprogs: elsewhere whyNot() says what is missing.

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace qb::test {

// Runs a shell command quietly; its exit status (-1 when it could not run).
int RunQuietly(const std::string& command);

class LoopDisk {
 public:
  // A fresh image of `megabytes` with blocks of `blockSize` bytes (0: mkfs.ext4's choice),
  // mounted at folder() until the object goes.
  explicit LoopDisk(int megabytes = 32, int blockSize = 0);
  ~LoopDisk();
  LoopDisk(const LoopDisk&) = delete;
  LoopDisk& operator=(const LoopDisk&) = delete;

  // Empty when the image is mounted; otherwise why not.
  const std::string& whyNot() const { return why_; }
  // The mounted file system's root, without a trailing "/" (its lost+found removed).
  std::string folder() const { return mount_.string(); }
  // The image file, which holds what the disk holds at each moment.
  const std::filesystem::path& image() const { return image_; }
  // A scratch folder of the test's beside the image.
  const std::filesystem::path& work() const { return work_; }

 private:
  TempFolder folder_{"qb_loopdisk"};
  const std::filesystem::path work_ = folder_.path();
  const std::filesystem::path image_ = work_ / "disk.img";
  const std::filesystem::path mount_ = work_ / "mnt";
  std::string why_;
  bool mounted_ = false;
};

// Replays the journal of the image copy `copy` (e2fsck) and reads its files back into the new
// folder `out` (debugfs), as the next mount after a power cut would find them. Empty on success,
// otherwise what failed.
std::string ReadBackCopy(const std::filesystem::path& copy, const std::filesystem::path& out);

}  // namespace qb::test
