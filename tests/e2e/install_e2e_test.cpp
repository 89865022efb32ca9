// An installed copy, as `cmake --install` lays it out, in a folder that cannot be written: it
// keeps its data in the user's data folder, made at the first start with the shipped palettes.
//
// Tests run as root, whom permission bits do not stop: the install is made read-only by a bind
// mount remounted read-only, inside a mount namespace of the program's own (unshare), so the
// mount goes away with the program whatever happens. Run as another user, the folder's write
// permission is taken away instead.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "e2e/program_folder.h"
#include "e2e/run_command.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

using qb::test::ReadBytes;

class InstalledE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    const CommandResult install =
        RunCommand({QB_CMAKE, "--install", QB_BUILD_DIR, "--prefix", prefix().string()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    ASSERT_TRUE(fs::exists(prefix() / "bin/quelbrix"));
    installedBin_ = binFiles();
    if (geteuid() != 0)
      fs::permissions(prefix() / "bin",
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
  }
  void TearDown() override {
    std::error_code ec;
    // Writable again, so that the folder can be removed.
    fs::permissions(prefix() / "bin", fs::perms::owner_write, fs::perm_options::add, ec);
  }
  fs::path prefix() const { return root_ / "usr"; }
  fs::path share() const { return prefix() / "share/quelbrix"; }
  // The shell command that runs `command` (with `env` before it) while the install is
  // read-only.
  std::string readOnly(const std::string& env, const std::string& command) const {
    const std::string run = "exec env " + env + " " + command;
    if (geteuid() != 0) return run;
    const std::string p = prefix().string();
    return "unshare --mount --propagation private sh -c \"mount --bind " + p + " " + p +
           " && mount -o remount,bind,ro " + p + " && " + run + "\"";
  }
  std::vector<std::string> readOnlyArgv(const std::string& env, const std::string& command) {
    return {"/bin/sh", "-c", readOnly(env, command)};
  }
  // The files the program left in its own folder.
  std::vector<std::string> binFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(prefix() / "bin"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A short folder name, so that the data folder's path fits one row of the About box.
  qb::test::TempFolder folder_{"qbi"};
  const fs::path root_ = folder_.path();
  std::vector<std::string> installedBin_;  // what the install put into bin/
};

TEST_F(InstalledE2E, StartsInAFreshXdgDataHomeAndShowsItInTheAboutBox) {
  const fs::path xdg = root_ / "x";
  const fs::path data = xdg / "quelbrix";
  TmuxSession tmux(root_,
                   readOnly("XDG_DATA_HOME=" + xdg.string(), (prefix() / "bin/quelbrix").string()));
  ASSERT_TRUE(tmux.waitForText("Quelbrix")) << tmux.screen();
  ASSERT_TRUE(tmux.waitForText("Stationery")) << tmux.screen();
  // The shipped palettes were copied in, so the first start shows no error.
  EXPECT_EQ(tmux.screen().find("Error"), std::string::npos) << tmux.screen();
  tmux.keys("F1");
  const std::string shown = "File: " + (data / "QUELBX.DAT").string();
  ASSERT_TRUE(tmux.waitForText(shown)) << shown << "\n" << tmux.screen();
  EXPECT_NE(tmux.screen().find("Total: 0 item(s)"), std::string::npos) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForGone(shown)) << tmux.screen();
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);

  EXPECT_TRUE(fs::exists(data / "QUELBX.DAT"));
  EXPECT_EQ(fs::file_size(data / "QUELBX.DAT"), 0u);
  EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
  for (const auto& e : fs::directory_iterator(share())) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(ReadBytes((data / name).string()), ReadBytes(e.path().string())) << name;
  }
  EXPECT_EQ(binFiles(), installedBin_) << "nothing was written beside the program";

  // The companion installed beside it finds the same folder.
  const CommandResult check = RunCommand(readOnlyArgv(
      "XDG_DATA_HOME=" + xdg.string(), (prefix() / "bin/quelbrix-tool").string() + " check"));
  EXPECT_EQ(check.exitCode, 0) << check.err;
  const CommandResult help = RunCommand(readOnlyArgv(
      "XDG_DATA_HOME=" + xdg.string(), (prefix() / "bin/quelbrix-tool").string() + " --help"));
  EXPECT_NE(help.out.find("This copy uses " + data.string() + "/\n"), std::string::npos)
      << help.out;
}

TEST_F(InstalledE2E, AnInstallItsUserCanWriteKeepsNoDataAmongThePrograms) {
  // Root, or the owner of a prefix such as ~/.local: bin/ can be written, and is still left
  // alone. Run without the read-only mount.
  fs::permissions(prefix() / "bin", fs::perms::owner_write, fs::perm_options::add);
  const fs::path xdg = root_ / "x";
  const std::string env = "XDG_DATA_HOME=" + xdg.string();
  const CommandResult help =
      RunCommand({"/usr/bin/env", env, (prefix() / "bin/quelbrix").string(), "--help"});
  EXPECT_NE(help.out.find("This copy uses " + (xdg / "quelbrix").string() + "/\n"),
            std::string::npos)
      << help.out;
  const fs::path csv = root_ / "in.csv";
  qb::test::WriteBytes(csv.string(), "description,quantity\nPencils,7\n");
  const CommandResult import = RunCommand(
      {"/usr/bin/env", env, (prefix() / "bin/quelbrix-tool").string(), "import", csv.string()});
  EXPECT_EQ(import.exitCode, 0) << import.err;
  EXPECT_TRUE(fs::exists(xdg / "quelbrix/QUELBX.DAT"));
  EXPECT_TRUE(fs::exists(xdg / "quelbrix/QUELBX.PAL")) << "the shipped palettes came too";
  EXPECT_EQ(binFiles(), installedBin_) << "nothing was written beside the program";
}

TEST_F(InstalledE2E, WithoutXdgDataHomeTheDataGoesUnderHome) {
  const fs::path home = root_ / "home";
  fs::create_directory(home);
  const fs::path data = home / ".local/share/quelbrix/";
  // --help tells the folder without making it.
  const CommandResult help = RunCommand(readOnlyArgv(
      "-u XDG_DATA_HOME HOME=" + home.string(), (prefix() / "bin/quelbrix").string() + " --help"));
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_NE(help.out.find("This copy uses " + data.string() + "\n"), std::string::npos) << help.out;
  EXPECT_FALSE(fs::exists(data));

  TmuxSession tmux(root_, readOnly("-u XDG_DATA_HOME HOME=" + home.string(),
                                   (prefix() / "bin/quelbrix").string()));
  ASSERT_TRUE(tmux.waitForText("Stationery")) << tmux.screen();
  tmux.keys("F1");
  // The path is longer than the box's row: it stands on a row of its own under "File:".
  ASSERT_TRUE(tmux.waitForText((data / "QUELBX.DAT").string())) << tmux.screen();
  tmux.keys("Enter");
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
  EXPECT_TRUE(fs::exists(data / "QUELBX.DAT"));
  EXPECT_TRUE(fs::exists(data / "QUELBX.PAL"));
  EXPECT_EQ(binFiles(), installedBin_) << "nothing was written beside the program";
}

TEST_F(InstalledE2E, AFolderNamedWithDirGetsTheShippedPalettesToo) {
  const fs::path data = root_ / "stock";
  fs::create_directory(data);
  TmuxSession tmux(root_,
                   readOnly("XDG_DATA_HOME=" + (root_ / "unused").string(),
                            (prefix() / "bin/quelbrix").string() + " --dir " + data.string()));
  ASSERT_TRUE(tmux.waitForText("Stationery")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Error"), std::string::npos) << tmux.screen();
  tmux.keys("F1");
  ASSERT_TRUE(tmux.waitForText("File: " + (data / "QUELBX.DAT").string())) << tmux.screen();
  tmux.keys("Enter");
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
  EXPECT_EQ(ReadBytes((data / "QUELBX.PAL").string()),
            ReadBytes((share() / "QUELBX.PAL").string()));
  EXPECT_FALSE(fs::exists(root_ / "unused"));
}

}  // namespace
}  // namespace e2e
