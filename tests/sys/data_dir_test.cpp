// Which folder holds the data, and what its first start puts there.

#include "sys/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/recording_reporter.h"
#include "support/temp_folder.h"

namespace qb {
namespace {

// The folder with the trailing "/" that data folders carry.
std::string dirOf(const test::TempFolder& folder) {
  return folder.path().string() + "/";
}

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

TEST(UserDataDirTest, FollowsTheXdgRulesAndFallsBackToHome) {
  struct Case {
    DataDirEnv env;
    std::string expected;
  } cases[] = {
      {{"/data", "/home/ann"}, "/data/quelbrix/"},
      {{"/data///", "/home/ann"}, "/data/quelbrix/"},
      {{"", "/home/ann"}, "/home/ann/.local/share/quelbrix/"},
      {{"", "/home/ann/"}, "/home/ann/.local/share/quelbrix/"},
      // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
      {{"data", "/home/ann"}, "/home/ann/.local/share/quelbrix/"},
      {{"", ""}, ""},
      {{"", "relative"}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UserDataDir(c.env), c.expected)
        << "XDG_DATA_HOME=" << c.env.xdgDataHome << " HOME=" << c.env.home;
}

TEST(DefaultDataDirTest, KeepsTheProgramFolderWhenItCanBeWrittenOrHoldsARegister) {
  TempFolder folder;
  const DataDirEnv env{"/elsewhere", "/home/ann"};
  EXPECT_EQ(DefaultDataDir(dirOf(folder), "QUELBX.DAT", env), dirOf(folder));
  // Without a trailing slash the same folder is given, with one.
  EXPECT_EQ(DefaultDataDir(dirOf(folder).substr(0, dirOf(folder).size() - 1), "QUELBX.DAT", env),
            dirOf(folder));
}

TEST(DefaultDataDirTest, AFolderThatCannotBeWrittenAndHoldsNoRegisterGivesTheUserFolder) {
  // A folder that is not there can be written no more than a read-only one (the read-only
  // mount itself is covered end to end).
  const DataDirEnv env{"/xdg", "/home/ann"};
  EXPECT_EQ(DefaultDataDir("/nonexistent/bin/", "QUELBX.DAT", env), "/xdg/quelbrix/");
  EXPECT_EQ(DefaultDataDir("/nonexistent/bin/", "QUELBX.DAT", {"", ""}), "/nonexistent/bin/");
}

TEST(DefaultDataDirTest, AnInstalledCopyKeepsNoDataAmongThePrograms) {
  // A prefix the user may write (~/.local, or any as root): bin/ with share/quelbrix/ beside it.
  TempFolder prefix;
  fs::create_directories(prefix.path() / "bin");
  const std::string bin = dirOf(prefix) + "bin/";
  const DataDirEnv env{"/xdg", "/home/ann"};
  EXPECT_EQ(DefaultDataDir(bin, "QUELBX.DAT", env), bin) << "a plain folder that can be written";
  fs::create_directories(ShareDirOf(bin));
  EXPECT_EQ(DefaultDataDir(bin, "QUELBX.DAT", env), "/xdg/quelbrix/");
  // A register kept there already (by an earlier version) stays in use.
  WriteBytes(bin + "QUELBX.DAT", "");
  EXPECT_EQ(DefaultDataDir(bin, "QUELBX.DAT", env), bin);
}

TEST(DefaultDataDirTest, ABuildTreeKeepsNoDataUnlessItHoldsARegisterAlready) {
  TempFolder build;
  const DataDirEnv env{"/xdg", "/home/ann"};
  WriteBytes(build.file("CMakeCache.txt"), "# This is the CMakeCache file.\n");
  EXPECT_TRUE(IsBuildTree(dirOf(build)));
  EXPECT_EQ(DefaultDataDir(dirOf(build), "QUELBX.DAT", env), "/xdg/quelbrix/");
  EXPECT_EQ(DefaultDataDir(dirOf(build), "QUELBX.DAT", {"", ""}), dirOf(build))
      << "no user folder known: the program's own";
  WriteBytes(build.file("QUELBX.DAT"), "");
  EXPECT_EQ(DefaultDataDir(dirOf(build), "QUELBX.DAT", env), dirOf(build));

  // Only a file of that name marks a build tree.
  TempFolder other;
  fs::create_directory(other.file("CMakeCache.txt"));
  EXPECT_FALSE(IsBuildTree(dirOf(other)));
  EXPECT_EQ(DefaultDataDir(dirOf(other), "QUELBX.DAT", env), dirOf(other));
}

TEST(ShippedPalettesDirTest, TheShareFolderOfAnInstallElseTheProgramsOwnFolder) {
  TempFolder prefix;
  fs::create_directories(prefix.file("bin"));
  const std::string bin = dirOf(prefix) + "bin/";
  EXPECT_EQ(ShippedPalettesDir(bin), bin) << "a build tree or a copy of its own";
  EXPECT_EQ(ShippedPalettesDir(dirOf(prefix) + "bin"), bin);
  fs::create_directories(ShareDirOf(bin));
  EXPECT_EQ(ShippedPalettesDir(bin), ShareDirOf(bin));
}

TEST(NamedDataDirTest, GivesTheResolvedFolderOrSaysWhyNot) {
  TempFolder folder;
  fs::create_directory(folder.file("real"));
  fs::create_directory_symlink(folder.file("real"), folder.file("link"));
  WriteBytes(folder.file("file"), "x");
  const std::string resolved = fs::canonical(folder.file("real")).string() + "/";
  std::string error;
  EXPECT_EQ(NamedDataDir(folder.file("link"), error), resolved);
  EXPECT_EQ(NamedDataDir(folder.file("real/"), error), resolved);
  const fs::path before = fs::current_path();
  fs::current_path(dirOf(folder));
  EXPECT_EQ(NamedDataDir("real", error), resolved);
  fs::current_path(before);

  EXPECT_EQ(NamedDataDir(folder.file("missing"), error), std::nullopt);
  EXPECT_EQ(error, folder.file("missing") + ": No such file or directory");
  EXPECT_EQ(NamedDataDir(folder.file("file"), error), std::nullopt);
  EXPECT_EQ(error, folder.file("file") + ": Not a directory");
}

class PrepareDataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(share_);
    WriteBytes(share_ + "QUELBX.PAL", "shipped default");
    WriteBytes(share_ + "OCEAN.PAL", "shipped ocean");
    WriteBytes(share_ + "README", "not a palette");
  }
  TempFolder folder_;
  const std::string share_ = folder_.file("share/");
  const std::string data_ = folder_.file("home/.local/share/quelbrix/");
  std::string error_;
  RecordingReporter reporter_;
};

TEST_F(PrepareDataDirTest, MakesTheFolderPrivateAndCopiesTheShippedPalettesIn) {
  ASSERT_TRUE(PrepareDataDir(data_, share_, error_)) << error_;
  struct stat st {};
  ASSERT_EQ(stat(data_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(folder_.file("home/.local").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ReadBytes(data_ + "QUELBX.PAL"), "shipped default");
  EXPECT_EQ(ReadBytes(data_ + "OCEAN.PAL"), "shipped ocean");
  EXPECT_FALSE(fs::exists(data_ + "README"));
  EXPECT_TRUE(reporter_.messages.empty());
}

TEST_F(PrepareDataDirTest, AFolderWithARegisterButNoStartPaletteGetsThePalettesItLacks) {
  // A folder made by an import, or named with --dir, that held a register before its palettes.
  fs::create_directories(data_);
  WriteBytes(data_ + "QUELBX.DAT", "");
  WriteBytes(data_ + "OCEAN.PAL", "the user's own ocean");
  ASSERT_TRUE(PrepareDataDir(data_, share_, error_));
  EXPECT_EQ(ReadBytes(data_ + "QUELBX.PAL"), "shipped default");
  EXPECT_EQ(ReadBytes(data_ + "OCEAN.PAL"), "the user's own ocean") << "never replaced";
  EXPECT_TRUE(reporter_.messages.empty());
}

TEST_F(PrepareDataDirTest, AFolderThatHasItsStartPaletteGetsOnlyTheStandardOneBack) {
  // An older folder whose user copied another palette over QUELBX.PAL and removed OCEAN.PAL.
  WriteBytes(share_ + "STANDARD.PAL", "shipped standard");
  fs::create_directories(data_);
  WriteBytes(data_ + "QUELBX.PAL", "chosen by the user");
  ASSERT_TRUE(PrepareDataDir(data_, share_, error_));
  EXPECT_EQ(ReadBytes(data_ + "QUELBX.PAL"), "chosen by the user");
  EXPECT_EQ(ReadBytes(data_ + "STANDARD.PAL"), "shipped standard") << "the way back is offered";
  EXPECT_FALSE(fs::exists(data_ + "OCEAN.PAL")) << "a palette the user removed stays removed";
  // One of the user's own of that name is kept.
  WriteBytes(data_ + "STANDARD.PAL", "the user's standard");
  ASSERT_TRUE(PrepareDataDir(data_, share_, error_));
  EXPECT_EQ(ReadBytes(data_ + "STANDARD.PAL"), "the user's standard");
  EXPECT_TRUE(reporter_.messages.empty());
}

TEST_F(PrepareDataDirTest, WithoutAShareFolderOnlyTheFolderIsMade) {
  ASSERT_TRUE(PrepareDataDir(data_, folder_.file("nowhere/"), error_));
  EXPECT_TRUE(fs::is_empty(data_));
}

TEST_F(PrepareDataDirTest, AFolderThatCannotBeMadeIsRefusedWithTheReason) {
  WriteBytes(folder_.file("home"), "a file in the way");
  EXPECT_FALSE(PrepareDataDir(data_, share_, error_));
  EXPECT_EQ(error_, "cannot create the data folder " + data_ + ": Not a directory");
}

TEST_F(PrepareDataDirTest, APaletteThatCannotBeCopiedIsReportedAndTheOthersArrive) {
  fs::create_directories(data_);
  fs::create_directory(data_ + "OCEAN.PAL");  // a folder where the palette would go
  ASSERT_TRUE(PrepareDataDir(data_, share_, error_));
  EXPECT_EQ(ReadBytes(data_ + "QUELBX.PAL"), "shipped default");
  EXPECT_TRUE(reporter_.messages.empty()) << "a name that is taken is left as it is";

  fs::remove(data_ + "OCEAN.PAL");
  fs::remove(data_ + "QUELBX.PAL");  // so that the palettes are copied again
  ASSERT_EQ(mkfifo((share_ + "OCEAN.PAL.tmp").c_str(), 0644), 0);
  fs::remove(share_ + "OCEAN.PAL");
  fs::rename(share_ + "OCEAN.PAL.tmp", share_ + "OCEAN.PAL");
  ASSERT_TRUE(PrepareDataDir(data_, share_, error_));
  ASSERT_EQ(reporter_.messages.size(), 1u);
  EXPECT_EQ(reporter_.messages[0],
            "Could not copy " + share_ + "OCEAN.PAL to " + data_ + "OCEAN.PAL: Invalid argument");
  EXPECT_FALSE(fs::exists(data_ + "OCEAN.PAL"));
}

}  // namespace
}  // namespace qb
