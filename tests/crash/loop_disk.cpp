/*
 * Shell tools do the file system work here: the constructor makes an ext4 image and mounts it, or
 * records why it could not, and the destructor unmounts it. A copy of that image then goes through
 * ReadBackCopy, which repairs it and extracts its files without a mount.
 */
#include "crash/loop_disk.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace qb::test {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

}  // namespace

int RunQuietly(const std::string& command) {
  // The braces make the redirection cover every command of an && chain, not just the last.
  const int status = std::system(("{ " + command + "; } >/dev/null 2>&1").c_str());
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

LoopDisk::LoopDisk(int megabytes, int blockSize) {
  if (geteuid() != 0) {
    why_ = "mounting a loop device needs root";
  } else if (!fs::exists("/dev/loop-control")) {
    why_ = "no loop devices (/dev/loop-control is missing)";
  } else if (RunQuietly("command -v mkfs.ext4 && command -v e2fsck && command -v debugfs") != 0) {
    why_ = "mkfs.ext4, e2fsck or debugfs is not installed (e2fsprogs)";
  } else {
    fs::create_directory(mount_);
    std::ofstream(image_).close();
    // The shift turns mebibytes into bytes: 32 becomes 33554432.
    fs::resize_file(image_, static_cast<std::uintmax_t>(megabytes) << 20);
    const std::string blocks = blockSize > 0 ? " -b " + std::to_string(blockSize) : "";
    if (RunQuietly("mkfs.ext4 -q -F" + blocks + " " + Quoted(image_)) != 0) {
      why_ = "mkfs.ext4 failed";
    } else if (RunQuietly("mount -o loop " + Quoted(image_) + " " + Quoted(mount_)) != 0) {
      why_ = "mount -o loop is not permitted here";
    } else {
      mounted_ = true;
      fs::remove_all(mount_ / "lost+found");
    }
  }
}

LoopDisk::~LoopDisk() {
  // This body runs before folder_ is destroyed, so the unmount comes first.
  if (mounted_) RunQuietly("umount " + Quoted(mount_));
}

std::string ReadBackCopy(const fs::path& copy, const fs::path& out) {
  // Files left from an earlier copy would otherwise look as if they had come back.
  fs::remove_all(out);
  fs::create_directory(out);
  // 0: clean, 1: the journal was replayed or something mended; more: not mended.
  const int fsck = RunQuietly("e2fsck -fy " + Quoted(copy));
  if (fsck < 0 || fsck > 1) return "e2fsck of the copy ended with " + std::to_string(fsck);
  if (RunQuietly("debugfs -R 'rdump / " + out.string() + "' " + Quoted(copy)) != 0)
    return "debugfs could not read the copy";
  return "";
}

}  // namespace qb::test
