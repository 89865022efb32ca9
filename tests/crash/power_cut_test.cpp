// Power cuts: the program's folder lies on an ext4 image mounted through a loop device. Right
// after each operation (the start that creates the register, Add, In, Out, Edit, Remove) the
// image is copied as the disk holds it at that moment, without unmounting or syncing; the copy's
// journal is replayed (e2fsck) and its files are read back (debugfs). Every operation that has
// ended must be on the copy whole: the register and every log byte for byte as the program left
// them, an erased log gone. Mounting needs root and a loop device: elsewhere the test is skipped
// and says why.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "crash/flows.h"
#include "stock/register_start.h"
#include "stock/stock_file.h"
#include "support/recording_reporter.h"
#include "support/temp_folder.h"
#include "sys/program_dir.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

// Runs a shell command quietly; its exit status (-1 when it could not run).
int Run(const std::string& command) {
  const int status = std::system(("{ " + command + "; } >/dev/null 2>&1").c_str());
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// An ext4 file system in an image file, mounted through a loop device for the test's lifetime.
class LoopMount {
 public:
  LoopMount() {
    image_ = work_ / "disk.img";
    mount_ = work_ / "mnt";
    if (geteuid() != 0) {
      why_ = "mounting a loop device needs root";
    } else if (!fs::exists("/dev/loop-control")) {
      why_ = "no loop devices (/dev/loop-control is missing)";
    } else if (Run("command -v mkfs.ext4 && command -v e2fsck && command -v debugfs") != 0) {
      why_ = "mkfs.ext4, e2fsck or debugfs is not installed (e2fsprogs)";
    } else {
      fs::create_directory(mount_);
      std::ofstream(image_).close();
      fs::resize_file(image_, 32u << 20);
      if (Run("mkfs.ext4 -q -F " + Quoted(image_)) != 0)
        why_ = "mkfs.ext4 failed";
      else if (Run("mount -o loop " + Quoted(image_) + " " + Quoted(mount_)) != 0)
        why_ = "mount -o loop is not permitted here";
      else
        mounted_ = true;
    }
  }
  ~LoopMount() {
    if (mounted_) Run("umount " + Quoted(mount_));
  }
  // Empty when the image is mounted; otherwise why not.
  const std::string& whyNot() const { return why_; }
  std::string folder() const { return mount_.string(); }

  // The power goes: the files as the disk holds them now, read from a copy of the image whose
  // journal has been replayed. Sets `error` when the copy cannot be read.
  Snapshot powerCut(std::string& error) const {
    const fs::path copy = work_ / "cut.img";
    const fs::path out = work_ / "cut";
    fs::remove_all(out);
    fs::create_directory(out);
    fs::copy_file(image_, copy, fs::copy_options::overwrite_existing);
    // 0: clean, 1: the journal was replayed or something mended; more: not mended.
    const int fsck = Run("e2fsck -fy " + Quoted(copy));
    if (fsck < 0 || fsck > 1) error = "e2fsck of the copy ended with " + std::to_string(fsck);
    if (Run("debugfs -R 'rdump / " + out.string() + "' " + Quoted(copy)) != 0)
      error = "debugfs could not read the copy";
    return Take(out.string());
  }

 private:
  test::TempFolder folder_{"qb_powercut"};
  const fs::path work_ = folder_.path();
  fs::path image_, mount_;
  std::string why_;
  bool mounted_ = false;
};

// What differs between the folder as the program left it and as the disk held it.
std::string Differences(const Snapshot& shown, const Snapshot& disk) {
  std::ostringstream out;
  for (const auto& [name, bytes] : shown) {
    const auto it = disk.find(name);
    if (it == disk.end())
      out << name << " (" << bytes.size() << " bytes) is missing; ";
    else if (it->second != bytes)
      out << name << " holds " << it->second.size() << " bytes instead of " << bytes.size()
          << (it->second.size() == bytes.size() ? " (others)" : "") << "; ";
  }
  for (const auto& [name, bytes] : disk)
    if (!shown.count(name)) out << name << " (" << bytes.size() << " bytes) came back; ";
  return out.str();
}

TEST(PowerCut, EveryOperationThatEndedIsOnTheDisk) {
  LoopMount disk;
  if (!disk.whyNot().empty()) GTEST_SKIP() << "power cut test skipped: " << disk.whyNot();
  RecordingReporter messages;
  ProgramDir = disk.folder() + "/";
  fs::remove_all(ProgramDir + "lost+found");
  std::string error;
  auto expectOnDisk = [&](const std::string& what) {
    const Snapshot shown = Take(disk.folder());
    const Snapshot cut = disk.powerCut(error);
    ASSERT_EQ(error, "") << what;
    EXPECT_EQ(Differences(shown, cut), "") << "after " << what;
    EXPECT_EQ(messages.messages, std::vector<std::string>{}) << what;
  };

  ASSERT_EQ(StartRegister(), RegisterStart::Ready);
  expectOnDisk("the start that created the register");
  const Op ops[] = {
      {Kind::Add, 0, "Pencil", 10, 1}, {Kind::Add, 0, "Paper", 5, 2},
      {Kind::Add, 0, "Pen", 3, 3},     {Kind::In, 1, "Delivery", 392, 0},
      {Kind::Out, 2, "Office", 2, 0},  {Kind::Edit, 3, "Pen, blue", 0, 0},
      {Kind::Remove, 1, "", 0, 0},     {Kind::In, 1, "Second delivery", 7, 0},
      {Kind::Remove, 2, "", 0, 0},     {Kind::Add, 0, "Ruler", 1, 4},
  };
  for (const Op& op : ops) {
    EXPECT_TRUE(RunFlow(op)) << op;
    std::ostringstream what;
    what << op;
    expectOnDisk(what.str());
    if (HasFatalFailure()) break;
  }
  StockFile.close();
}

}  // namespace
}  // namespace qb
