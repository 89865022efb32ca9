// Disk faults under the running program: a full disk, a register replaced by a directory, a log
// that is a directory, a register cut mid-record between two commands. Each gives the
// operation's own message, the program goes on, and the records stored before stay as they were.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "e2e/program_test.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

using qb::test::MakeRecord;
using qb::test::RegisterBytes;

const std::string kTwoItems = RegisterBytes(
    {MakeRecord("AAAAAAA1.LOG", "Pencil", 7), MakeRecord("AAAAAAA2.LOG", "Paper", 9)});

// Five records, 3,850 bytes: a sixth no longer fits the file's first page of memory, so on a
// full tmpfs it is cut short by the disk.
const std::string kFourItems =
    RegisterBytes({MakeRecord("AAAAAAA1.LOG", "Pencil", 7), MakeRecord("AAAAAAA2.LOG", "Paper", 9),
                   MakeRecord("AAAAAAA3.LOG", "Pen", 1), MakeRecord("AAAAAAA4.LOG", "Ruler", 2)});

class FaultsE2E : public ProgramTest {
 protected:
  void startOn(const std::string& dat = kTwoItems) {
    folder.write("QUELBX.DAT", dat);
    folder.write("AAAAAAA1.LOG", "log 1\r\n");
    start();
  }
  // Dismisses the error box showing `message`. A picker over a register that could not be read
  // then also says that it found nothing; that box goes too.
  void error(const std::string& message) {
    expect(message);
    tmux->keys("Enter");
    gone(message);
    if (tmux->screen().find("No stationery found") != std::string::npos) {
      tmux->keys("Enter");
      gone("No stationery found");
    }
  }
};

TEST_F(FaultsE2E, ARegisterReplacedByADirectoryFailsUntilItIsBack) {
  startOn();
  const fs::path dat = folder.path() / "QUELBX.DAT";
  fs::rename(dat, folder.path() / "saved");
  fs::create_directory(dat);
  tmux->keys("F9");
  error("Error reading database file");
  // Add stops at the record count, before its dialog.
  tmux->keys("M-s");
  expect("Add...");
  tmux->keys("a");
  error("Error reading database file");
  fs::remove(dat);
  fs::rename(folder.path() / "saved", dat);
  tmux->keys("F9");
  expect("Pencil");
  tmux->keys("Escape");
  gone("Stationery List");
  quit();
  EXPECT_EQ(folder.read("QUELBX.DAT"), kTwoItems);
}

TEST_F(FaultsE2E, ALogThatIsADirectoryIsReportedAndTheBookingIsNotKept) {
  startOn();
  fs::remove(folder.path() / "AAAAAAA1.LOG");
  fs::create_directory(folder.path() / "AAAAAAA1.LOG");
  // In of 5 on Pencil: the log cannot take the line, so the quantity stays.
  tmux->keys("F2");
  expect("Stationery List");
  pick("Pencil");
  expect("Remark");
  tmux->text("5");
  tmux->keys("Enter");
  error("Could not access log file");
  quit();
  const std::string dat = folder.read("QUELBX.DAT");
  EXPECT_EQ(dat, kTwoItems) << "the failed In of 5 is not kept";
}

TEST_F(FaultsE2E, ARegisterCutMidRecordBetweenTwoCommandsKeepsTheWholeOnes) {
  startOn();
  folder.write("QUELBX.DAT", kTwoItems.substr(0, 2 * 770 + 300));
  tmux->keys("F9");
  error("Error reading database file");  // the cut record
  expect("Pencil");                      // the whole one is listed
  tmux->keys("Escape");
  gone("Stationery List");
  quit();
  EXPECT_EQ(folder.read("QUELBX.DAT"), kTwoItems.substr(0, 2 * 770 + 300));
}

TEST_F(FaultsE2E, AFullDiskRefusesTheNewItemAndKeepsTheOthers) {
  // The folder itself becomes a small tmpfs holding the program and its files.
  const fs::path program = builtProgram();
  const auto size = fs::file_size(program) + 256 * 1024;
  const std::string options = "size=" + std::to_string(size);
  if (::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, options.c_str()) != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{folder.path().string()};
  fs::copy_file(program, folder.program());
  startOn(kFourItems);
  // Fill what is left.
  {
    std::string block(4096, 'f');
    FILE* f = std::fopen((folder.path() / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    while (std::fwrite("f", 1, 1, f) == 1 && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  add("Stapler", "3");
  error("Error writing database file");
  EXPECT_EQ(folder.read("QUELBX.DAT"), kFourItems) << "no piece of the new record stays";
  tmux->keys("F9");
  expect("Paper");
  EXPECT_EQ(tmux->screen().find("Stapler"), std::string::npos);
  tmux->keys("Escape");
  gone("Stationery List");
  fs::remove(folder.path() / "filler");  // room for the exit code the harness writes
  quit();
  EXPECT_EQ(folder.filesEndingIn(".LOG").size(), 1u) << "no log for the item not stored";
}

TEST_F(FaultsE2E, AFullRegisterRefusesAddAndListsItsFirst65535Items) {
  startOn();
  // Record 0 and 65,535 items (sparse, all zero), with the two real ones at their start.
  const fs::path dat = folder.path() / "QUELBX.DAT";
  fs::resize_file(dat, 65536ull * 770);
  tmux->keys("M-s");
  expect("Add...");
  tmux->keys("a");
  expect("Stationery not added.");  // the box wraps the message after "items)."
  error("The register is full (65535 items).");
  // One record more: the list holds items 1 to 65535 and says so.
  fs::resize_file(dat, 65537ull * 770);
  tmux->keys("F9");
  expect("Only the first 65535 items can be");  // wrapped before "listed"
  error("Only the first 65535 items can be");
  expect("Stationery List");
  tmux->keys("End");
  expect("Pencil");  // the list ends with the two named items, after 65,533 empty ones
  tmux->keys("Escape");
  gone("Stationery List");
  quit();
  EXPECT_EQ(fs::file_size(dat), 65537ull * 770) << "nothing was added";
  EXPECT_EQ(folder.filesEndingIn(".LOG").size(), 1u);
}

}  // namespace
}  // namespace e2e
