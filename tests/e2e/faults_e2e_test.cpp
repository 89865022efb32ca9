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

#include "e2e/program_folder.h"
#include "support/record_builder.h"
#include "support/tmux_session.h"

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

class FaultsE2E : public ::testing::Test {
 protected:
  void start(const std::string& dat = kTwoItems) {
    folder_.write("QUELBX.DAT", dat);
    folder_.write("AAAAAAA1.LOG", "log 1\r\n");
    folder_.copyShippedPalette();
    tmux_ = std::make_unique<TmuxSession>(folder_.path(), "./quelbrix");
    expect("Alt+X Exit");
  }
  void expect(const std::string& text) {
    ASSERT_TRUE(tmux_->waitForText(text)) << "waiting for \"" << text << "\"\n" << tmux_->screen();
  }
  // Dismisses the error box showing `message`. A picker over a register that could not be read
  // then also says that it found nothing; that box goes too.
  void error(const std::string& message) {
    expect(message);
    tmux_->keys("Enter");
    ASSERT_TRUE(tmux_->waitForGone(message)) << tmux_->screen();
    if (tmux_->screen().find("No stationery found") != std::string::npos) {
      tmux_->keys("Enter");
      ASSERT_TRUE(tmux_->waitForGone("No stationery found")) << tmux_->screen();
    }
  }
  void add(const std::string& description, const std::string& quantity) {
    tmux_->keys("M-s");
    expect("Add...");
    tmux_->keys("a");
    expect("Press <Tab> for next field");
    tmux_->text(description);
    tmux_->keys("Tab");
    tmux_->text(quantity);
    tmux_->keys("Enter");
  }
  void quit() {
    tmux_->keys("M-x");
    EXPECT_EQ(tmux_->waitExit(), 0) << tmux_->screen();
    EXPECT_EQ(tmux_->modes(), "0 0");
  }

  ProgramFolder folder_;
  std::unique_ptr<TmuxSession> tmux_;
};

TEST_F(FaultsE2E, ARegisterReplacedByADirectoryFailsUntilItIsBack) {
  start();
  const fs::path dat = folder_.path() / "QUELBX.DAT";
  fs::rename(dat, folder_.path() / "saved");
  fs::create_directory(dat);
  tmux_->keys("F9");
  error("Error reading database file");
  // Add stops at the record count, before its dialog.
  tmux_->keys("M-s");
  expect("Add...");
  tmux_->keys("a");
  error("Error reading database file");
  fs::remove(dat);
  fs::rename(folder_.path() / "saved", dat);
  tmux_->keys("F9");
  expect("Pencil");
  tmux_->keys("Escape");
  ASSERT_TRUE(tmux_->waitForGone("Stationery List"));
  quit();
  EXPECT_EQ(folder_.read("QUELBX.DAT"), kTwoItems);
}

TEST_F(FaultsE2E, ALogThatIsADirectoryIsReportedAndTheRecordStays) {
  start();
  fs::remove(folder_.path() / "AAAAAAA1.LOG");
  fs::create_directory(folder_.path() / "AAAAAAA1.LOG");
  // In of 5 on Pencil: the record is stored, the log cannot be written.
  tmux_->keys("F2");
  expect("Stationery List");
  tmux_->keys("Tab");  // to the find line
  tmux_->text("Pencil");
  tmux_->keys("Enter");
  expect("Remark");
  tmux_->text("5");
  tmux_->keys("Enter");
  error("Could not access log file");
  quit();
  const std::string dat = folder_.read("QUELBX.DAT");
  ASSERT_EQ(dat.size(), kTwoItems.size());
  EXPECT_EQ(qb::test::RecordAt(dat, 1).Quantity, 12) << "7 + 5 stored";
  EXPECT_EQ(dat.substr(2 * 770), kTwoItems.substr(2 * 770));
}

TEST_F(FaultsE2E, ARegisterCutMidRecordBetweenTwoCommandsKeepsTheWholeOnes) {
  start();
  folder_.write("QUELBX.DAT", kTwoItems.substr(0, 2 * 770 + 300));
  tmux_->keys("F9");
  error("Error reading database file");  // the cut record
  expect("Pencil");                      // the whole one is listed
  tmux_->keys("Escape");
  ASSERT_TRUE(tmux_->waitForGone("Stationery List"));
  quit();
  EXPECT_EQ(folder_.read("QUELBX.DAT"), kTwoItems.substr(0, 2 * 770 + 300));
}

TEST_F(FaultsE2E, AFullDiskRefusesTheNewItemAndKeepsTheOthers) {
  // The folder itself becomes a small tmpfs holding the program and its files.
  const fs::path program = builtProgram();
  const auto size = fs::file_size(program) + 256 * 1024;
  const std::string options = "size=" + std::to_string(size);
  if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{folder_.path().string()};
  fs::copy_file(program, folder_.program());
  start(kFourItems);
  // Fill what is left.
  {
    std::string block(4096, 'f');
    FILE* f = std::fopen((folder_.path() / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    while (std::fwrite("f", 1, 1, f) == 1 && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  add("Stapler", "3");
  error("Error writing database file");
  EXPECT_EQ(folder_.read("QUELBX.DAT"), kFourItems) << "no piece of the new record stays";
  tmux_->keys("F9");
  expect("Paper");
  EXPECT_EQ(tmux_->screen().find("Stapler"), std::string::npos);
  tmux_->keys("Escape");
  ASSERT_TRUE(tmux_->waitForGone("Stationery List"));
  fs::remove(folder_.path() / "filler");  // room for the exit code the harness writes
  quit();
  EXPECT_EQ(folder_.filesEndingIn(".LOG").size(), 1u) << "no log for the item not stored";
}

TEST_F(FaultsE2E, AFullRegisterRefusesAddAndListsItsFirst65535Items) {
  start();
  // Record 0 and 65,535 items (sparse, all zero), with the two real ones at their start.
  const fs::path dat = folder_.path() / "QUELBX.DAT";
  fs::resize_file(dat, 65536ull * 770);
  tmux_->keys("M-s");
  expect("Add...");
  tmux_->keys("a");
  expect("Stationery not added.");  // the box wraps the message after "items)."
  error("The register is full (65535 items).");
  // One record more: the list holds items 1 to 65535 and says so.
  fs::resize_file(dat, 65537ull * 770);
  tmux_->keys("F9");
  expect("Only the first 65535 items can be");  // wrapped before "listed"
  error("Only the first 65535 items can be");
  expect("Stationery List");
  tmux_->keys("End");
  expect("Pencil");  // the list ends with the two named items, after 65,533 empty ones
  tmux_->keys("Escape");
  ASSERT_TRUE(tmux_->waitForGone("Stationery List"));
  quit();
  EXPECT_EQ(fs::file_size(dat), 65537ull * 770) << "nothing was added";
  EXPECT_EQ(folder_.filesEndingIn(".LOG").size(), 1u);
}

}  // namespace
}  // namespace e2e
