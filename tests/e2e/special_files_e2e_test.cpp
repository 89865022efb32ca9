// Files that are not what their names say, under the running program: a log that is a FIFO
// without a writer, a log linked to /dev/zero, a log linked to a file outside the folder, and
// /dev/zero typed into the colour chooser. Each is refused at once with the operation's own
// message, nothing outside the folder changes, and the program goes on.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e/program_folder.h"
#include "support/record_builder.h"
#include "support/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class SpecialFilesE2E : public ::testing::Test {
 protected:
  void start() {
    folder.write("QUELBX.DAT", qb::test::RegisterBytes({qb::test::MakeRecord(kLog, "Pencil", 7)}));
    folder.copyShippedPalette();
    tmux = std::make_unique<TmuxSession>(folder.path(), "./quelbrix");
    expect("Alt+X Exit");
  }
  void expect(const std::string& text) {
    ASSERT_TRUE(tmux->waitForText(text)) << "waiting for \"" << text << "\"\n" << tmux->screen();
  }
  void dismiss(const std::string& message) {
    expect(message);
    tmux->keys("Enter");
    ASSERT_TRUE(tmux->waitForGone(message)) << tmux->screen();
  }
  // Record menu item `key` on the one item.
  void onTheItem(const std::string& key) {
    tmux->keys("M-r");
    expect("Print Log...");
    tmux->keys(key);
    expect("Stationery List");
    tmux->keys("Enter");
  }
  std::string log() const { return folder.file(kLog); }

  static constexpr const char* kLog = "AAAAAAA1.LOG";
  ProgramFolder folder;
  std::unique_ptr<TmuxSession> tmux;
};

TEST_F(SpecialFilesE2E, LogsThatAreNoRegularFilesOfTheFolderAreRefusedAtOnce) {
  const fs::path outside =
      folder.path().parent_path() / (folder.path().filename().string() + ".txt");
  folder.write("../" + outside.filename().string(), "keep\r\n\x1A and what follows");
  start();
  for (const std::string kind : {"fifo", "zero", "outside"}) {
    fs::remove(log());
    if (kind == "fifo")
      ASSERT_EQ(::mkfifo(log().c_str(), 0644), 0);
    else
      fs::create_symlink(kind == "zero" ? fs::path("/dev/zero") : outside, log());
    onTheItem("v");  // View Log
    dismiss("Could not open");
    onTheItem("p");  // Print Log
    dismiss("Could not open");
    // In: the line is refused, and the booking with it.
    tmux->keys("F2");
    expect("Stationery List");
    tmux->keys("Enter");
    expect("Remark");
    tmux->text("1");
    tmux->keys("Enter");
    dismiss("Could not access log file");
  }
  EXPECT_EQ(qb::test::RecordAt(folder.read("QUELBX.DAT"), 1).Quantity, 7) << "no In was kept";
  EXPECT_EQ(folder.read("../" + outside.filename().string()), "keep\r\n\x1A and what follows");
  fs::remove(outside);
  tmux->keys("M-x");
  EXPECT_EQ(tmux->waitExit(), 0) << tmux->screen();
}

TEST_F(SpecialFilesE2E, TheColourChooserDoesNotLoadOrCopyADevice) {
  start();
  const std::string palette = folder.read("QUELBX.PAL");
  tmux->keys("M-s");
  expect("Colours...");
  tmux->keys("c");
  expect("Select Color");
  tmux->text("/dev/zero");
  tmux->keys("Enter");
  dismiss("Unable to load /dev/zero");
  tmux->keys("Escape");
  ASSERT_TRUE(tmux->waitForGone("Select Color")) << tmux->screen();
  EXPECT_EQ(folder.read("QUELBX.PAL"), palette);
  EXPECT_TRUE(folder.filesEndingIn(".tmp").empty()) << "no copy was begun";
  tmux->keys("M-x");
  EXPECT_EQ(tmux->waitExit(), 0) << tmux->screen();
}

}  // namespace
}  // namespace e2e
