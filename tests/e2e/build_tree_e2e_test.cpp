// A program started from the folder CMake built it in (one that holds CMakeCache.txt) keeps its
// data where an installed copy does, so that deleting the build tree never takes the register
// with it; a build tree that holds a register already keeps using it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/program_folder.h"
#include "e2e/run_command.h"
#include "support/record_builder.h"
#include "support/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A build tree of its own: the program and the palettes the build puts beside it, and the
// cache that marks a folder CMake configured. XDG_DATA_HOME points into the same temporary
// folder.
class BuildTreeE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("CMakeCache.txt", "# This is the CMakeCache file.\n");
    for (const auto& e : fs::directory_iterator(builtProgram().parent_path()))
      if (e.path().extension() == ".PAL") folder_.copyShippedPalette(e.path().filename());
  }
  std::string env() const { return "XDG_DATA_HOME=" + xdg_.string(); }
  // Starts the program, opens the About box and waits for its file line; gives back the screen.
  std::string aboutBox(const std::string& fileLine) {
    TmuxSession tmux(folder_.path(), "./quelbrix", 80, 25, {env()});
    EXPECT_TRUE(tmux.waitForText("Stationery")) << tmux.screen();
    const std::string start = tmux.screen();
    tmux.keys("F1");
    EXPECT_TRUE(tmux.waitForText(fileLine)) << fileLine << "\n" << tmux.screen();
    const std::string about = tmux.screen();
    tmux.keys("Enter");
    EXPECT_TRUE(tmux.waitForGone(fileLine)) << tmux.screen();
    tmux.keys("M-x");
    EXPECT_EQ(tmux.waitExit(), 0);
    return start + about;
  }

  ProgramFolder folder_;
  const fs::path xdg_ = folder_.path() / "xdg";
  const fs::path data_ = xdg_ / "quelbrix";
};

TEST_F(BuildTreeE2E, AFreshBuildTreeKeepsItsDataInTheXdgFolder) {
  const CommandResult help = RunCommand({"/usr/bin/env", env(), folder_.program(), "--help"});
  EXPECT_NE(help.out.find("This copy uses " + data_.string() + "/\n"), std::string::npos)
      << help.out;

  const std::string screens = aboutBox("File: " + (data_ / "QUELBX.DAT").string());
  // The palettes beside the program were copied in, so the start showed no error.
  EXPECT_EQ(screens.find("Unable to load"), std::string::npos) << screens;
  EXPECT_NE(screens.find("Total: 0 item(s)"), std::string::npos) << screens;
  EXPECT_EQ(fs::file_size(data_ / "QUELBX.DAT"), 0u);
  EXPECT_EQ(folder_.read("xdg/quelbrix/QUELBX.PAL"), folder_.read("QUELBX.PAL"));
  EXPECT_FALSE(folder_.exists("QUELBX.DAT")) << "nothing was kept in the build tree";
  EXPECT_FALSE(folder_.exists("QUELBX.LCK"));
}

TEST_F(BuildTreeE2E, ABuildTreeThatHoldsARegisterKeepsUsingIt) {
  const std::string register_ =
      qb::test::RegisterBytes({qb::test::MakeRecord("AAAAAAA1.LOG", "Pencil", 7)});
  folder_.write("QUELBX.DAT", register_);
  const CommandResult help = RunCommand({"/usr/bin/env", env(), folder_.program(), "--help"});
  EXPECT_NE(help.out.find("This copy uses " + folder_.path().string() + "/\n"), std::string::npos)
      << help.out;

  const std::string screens = aboutBox("File: " + folder_.file("QUELBX.DAT"));
  EXPECT_NE(screens.find("Total: 1 item(s)"), std::string::npos) << screens;
  EXPECT_EQ(folder_.read("QUELBX.DAT"), register_);
  EXPECT_FALSE(fs::exists(xdg_)) << "the user's data folder was not made";
}

TEST_F(BuildTreeE2E, TheCompanionInABuildTreeFindsTheSameFolder) {
  fs::copy_file(QB_TOOL, folder_.path() / "quelbrix-tool");
  folder_.write("in.csv", "description,quantity\nPencils,7\n");
  const CommandResult import = RunCommand(
      {"/usr/bin/env", env(), folder_.file("quelbrix-tool"), "import", "in.csv"}, folder_.path());
  EXPECT_EQ(import.exitCode, 0) << import.err;
  EXPECT_EQ(fs::file_size(data_ / "QUELBX.DAT"), 2u * 770);
  EXPECT_EQ(folder_.read("xdg/quelbrix/QUELBX.PAL"), folder_.read("QUELBX.PAL"));
  EXPECT_FALSE(folder_.exists("QUELBX.DAT"));
}

}  // namespace
}  // namespace e2e
