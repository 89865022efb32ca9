// Copying over a file (all the new bytes or the old ones, with one message on failure) and into a
// new file (all the bytes or no file, and never over one that is there).

#include "sys/file_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/faulty_os.h"
#include "support/file_bytes.h"
#include "support/recording_reporter.h"
#include "support/temp_folder.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Runs two copy functions on real files in a temporary folder and reaches their rarer failures by
// putting a FaultyOs, or a subclass of it, in the OS seam with ScopedOs. CopyToNewFile is judged
// by its result and errno. CopyFile is judged by its result and by the messages the recording
// reporter collects. The bytes and names left on disk are compared too, since a failed copy must
// leave the folder as it was.
class FileCopyTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
  const std::string source_ = folder_.file("source");
  const std::string target_ = folder_.file("target");
};

TEST_F(FileCopyTest, CopiesEveryByteAcrossBlocksAndSyncsTheCopyAndItsFolder) {
  std::string bytes;
  // The cast keeps the low byte, so the values wrap: i = 37 gives 259, stored as 3.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
  WriteBytes(source_, bytes);
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  ASSERT_TRUE(CopyToNewFile(source_, target_));
  EXPECT_EQ(ReadBytes(target_), bytes);
  ASSERT_EQ(faulty.synced().size(), 2u) << "the copy, then the folder that holds it";
  EXPECT_EQ(faulty.synced()[0], target_);
  // The + 1 keeps the slash: for "/tmp/x/target" the folder expected is "/tmp/x/".
  EXPECT_EQ(faulty.synced()[1], target_.substr(0, target_.rfind('/') + 1));
}

TEST_F(FileCopyTest, RefusesATargetThatIsThereAndASourceThatIsNoRegularFile) {
  WriteBytes(source_, "new");
  WriteBytes(target_, "old");
  EXPECT_FALSE(CopyToNewFile(source_, target_));
  // Looked at before ReadBytes, whose own file calls could change errno.
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadBytes(target_), "old");

  const std::string fifo = folder_.file("fifo");
  // Nothing writes to this fifo, so a plain blocking open for reading would hang the test instead
  // of giving EINVAL.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_FALSE(CopyToNewFile(fifo, folder_.file("copy")));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_FALSE(fs::exists(folder_.file("copy")));
  EXPECT_FALSE(CopyToNewFile(folder_.file("missing"), folder_.file("copy")));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(FileCopyTest, AFailedWriteOrSyncLeavesNoCopyBehind) {
  WriteBytes(source_, "bytes");
  for (const OsCall call : {OsCall::Write, OsCall::Fsync, OsCall::Close}) {
    // A new one for each pass, so its counts start at zero and only one fault is set.
    FaultyOs faulty(os());
    // Declared after faulty and so destroyed before it: the seam never refers to an object that is
    // gone.
    ScopedOs use(faulty);
    // The close that fails is the target's, the first one of the copy.
    faulty.failOn(call, 1, ENOSPC);
    EXPECT_FALSE(CopyToNewFile(source_, target_)) << OsCallName(call);
    // The failed step's error has to survive the clean-up that follows it, closing and removing
    // the copy.
    EXPECT_EQ(errno, ENOSPC) << OsCallName(call);
    // The next pass depends on this too: with a target left behind it would be refused with EEXIST
    // and never reach its fault.
    EXPECT_FALSE(fs::exists(target_)) << OsCallName(call);
  }
}

// The copy over a file: its folder, and the messages it reports.
class CopyFileTest : public ::testing::Test {
 protected:
  std::string path(std::string_view name) const { return folder_.file(name); }
  // Every name in the folder, to see that no temporary file is left behind.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(folder_.path()))
      out.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted to compare with the
    // lists written out in the tests.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Bytes that tell one block from another. i * 7 alone repeats every 256 bytes; i / 256 shifts
  // each run by one. Byte 0 is 0, byte 256 is 1793 & 0xFF = 1 and byte 2048 is 14344 & 0xFF = 8,
  // so a block of 2048 that is repeated or out of place does not match.
  static std::string Pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return s;
  }
  using Names = std::vector<std::string>;

  test::TempFolder folder_;
  // Becomes the reporter in use when the fixture is built, so what CopyFile reports lands in its
  // list.
  RecordingReporter messages_;
};

TEST_F(CopyFileTest, CopiesEveryByteOverAnExistingTarget) {
  // Around the block size of 2048: nothing at all, part of a block, exactly one, one byte into a
  // second, and 5000 for three blocks.
  for (std::size_t size : {0u, 1u, 127u, 2048u, 2049u, 5000u}) {
    WriteBytes(path("SRC.PAL"), Pattern(size));
    WriteBytes(path("QUELBX.PAL"), std::string(9000, 'o'));  // longer than any source
    ASSERT_TRUE(CopyFile(path("SRC.PAL"), path("QUELBX.PAL"))) << size;
    EXPECT_EQ(ReadBytes(path("QUELBX.PAL")), Pattern(size)) << size;
    EXPECT_EQ(ReadBytes(path("SRC.PAL")), Pattern(size)) << size;
  }
  EXPECT_EQ(names(), (Names{"QUELBX.PAL", "SRC.PAL"}));
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(CopyFileTest, CreatesAMissingTargetInBlocksOf2048) {
  WriteBytes(path("SRC.PAL"), Pattern(5000));
  FaultyOs faulty(os());
  {
    ScopedOs use(faulty);
    ASSERT_TRUE(CopyFile(path("SRC.PAL"), path("NEW.PAL")));
  }
  EXPECT_EQ(ReadBytes(path("NEW.PAL")), Pattern(5000));
  // 2048 + 2048 + 904, then the read that gives nothing.
  EXPECT_EQ(faulty.count(OsCall::Read), 4);
  // The last, empty read is followed by no write.
  EXPECT_EQ(faulty.count(OsCall::Write), 3);
}

TEST_F(CopyFileTest, SameFileUnderAnyNameIsLeftAlone) {
  WriteBytes(path("QUELBX.PAL"), Pattern(127));
  // SUB has to exist, or the path SUB/../QUELBX.PAL used below would not resolve.
  std::filesystem::create_directory(path("SUB"));
  // A hard link resolves to its own name, so comparing paths, even resolved ones, would not show
  // that both are one file; its identity on the disk does.
  ASSERT_EQ(::link(path("QUELBX.PAL").c_str(), path("HARD.PAL").c_str()), 0);
  std::filesystem::create_symlink(path("QUELBX.PAL"), path("SOFT.PAL"));
  for (std::string other :
       {path("QUELBX.PAL"), path("SUB/../QUELBX.PAL"), path("HARD.PAL"), path("SOFT.PAL")}) {
    // Tried in both directions, as source and as target. A copy that emptied the target first
    // would destroy its own source here.
    EXPECT_TRUE(CopyFile(other, path("QUELBX.PAL"))) << other;
    EXPECT_TRUE(CopyFile(path("QUELBX.PAL"), other)) << other;
    EXPECT_EQ(ReadBytes(path("QUELBX.PAL")), Pattern(127)) << other;
  }
  EXPECT_EQ(names(), (Names{"HARD.PAL", "QUELBX.PAL", "SOFT.PAL", "SUB"}));
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(CopyFileTest, MissingSourceLeavesTheTargetUntouched) {
  WriteBytes(path("QUELBX.PAL"), "old");
  EXPECT_FALSE(CopyFile(path("NONE.PAL"), path("QUELBX.PAL")));
  // The whole list is compared, so a second message for the same failure would be caught as well.
  EXPECT_EQ(messages_.messages, std::vector<std::string>{"Error duplicating file"});
  EXPECT_EQ(ReadBytes(path("QUELBX.PAL")), "old");
  EXPECT_FALSE(CopyFile(path("NONE.PAL"), path("ABSENT.PAL")));
  EXPECT_FALSE(std::filesystem::exists(path("ABSENT.PAL")));
}

TEST_F(CopyFileTest, AnyFailedStepReportsAndKeepsTheOldTarget) {
  struct Case {
    OsCall call;
    int nth;
    int error;
  };
  // The second read or write fails: part of the file had been copied already.
  for (Case c : {Case{OsCall::Open, 2, EACCES},
                 {OsCall::Read, 2, EIO},
                 {OsCall::Write, 2, ENOSPC},
                 {OsCall::Fsync, 1, EIO},
                 {OsCall::Close, 1, EIO},
                 {OsCall::Close, 2, EIO}}) {
    // 5000 bytes take three blocks, so there is a second read and a second write to fail, with
    // 2048 bytes already handled.
    WriteBytes(path("SRC.PAL"), Pattern(5000));
    WriteBytes(path("QUELBX.PAL"), "the old palette");
    // The reporter outlives the passes, and each must give exactly one message.
    messages_.messages.clear();
    FaultyOs faulty(os());
    faulty.failOn(c.call, c.nth, c.error);
    {
      ScopedOs use(faulty);
      EXPECT_FALSE(CopyFile(path("SRC.PAL"), path("QUELBX.PAL"))) << OsCallName(c.call) << c.nth;
    }
    EXPECT_EQ(messages_.messages, std::vector<std::string>{"Error duplicating file"})
        << OsCallName(c.call) << c.nth;
    EXPECT_EQ(ReadBytes(path("QUELBX.PAL")), "the old palette") << OsCallName(c.call) << c.nth;
    EXPECT_EQ(names(), (Names{"QUELBX.PAL", "SRC.PAL"})) << OsCallName(c.call) << c.nth;
  }
}

TEST_F(CopyFileTest, OnlyARegularFileWithinTheLimitIsCopied) {
  ASSERT_EQ(::mkfifo(path("FIFO.PAL").c_str(), 0644), 0);
  // Reading it never ends and its size shows as 0, so a check of the size alone would let it
  // through.
  std::filesystem::create_symlink("/dev/zero", path("ZERO.PAL"));
  // One byte over the limit of 255 used below, while FULL.PAL holds exactly 255: the limit itself
  // is still allowed.
  WriteBytes(path("LONG.PAL"), Pattern(256));
  WriteBytes(path("FULL.PAL"), Pattern(255));
  const struct {
    const char* source;
    bool copied;
  } cases[] = {{"FIFO.PAL", false}, {"ZERO.PAL", false}, {"LONG.PAL", false}, {"FULL.PAL", true}};
  for (const auto& c : cases) {
    WriteBytes(path("QUELBX.PAL"), "the old palette");
    messages_.messages.clear();
    EXPECT_EQ(CopyFile(path(c.source), path("QUELBX.PAL"), 255), c.copied) << c.source;
    EXPECT_EQ(messages_.messages, c.copied ? std::vector<std::string>{}
                                           : std::vector<std::string>{"Error duplicating file"})
        << c.source;
    EXPECT_EQ(ReadBytes(path("QUELBX.PAL")), c.copied ? Pattern(255) : "the old palette")
        << c.source;
    EXPECT_EQ(names(), (Names{"FIFO.PAL", "FULL.PAL", "LONG.PAL", "QUELBX.PAL", "ZERO.PAL"}))
        << c.source;
  }
}

// A file that grows past the limit while it is copied is not copied either.
class GrowingFileOs : public FaultyOs {
 public:
  using FaultyOs::FaultyOs;
  // Says 10 for any descriptor, whatever the file really holds.
  off_t fileSize(int) override { return 10; }
};

// The size of 10 passes the limit of 255, so only counting the bytes as they are read can find
// that there are 300.
TEST_F(CopyFileTest, AFileLongerThanItsSizeSaidIsNotCopied) {
  WriteBytes(path("SRC.PAL"), Pattern(300));
  WriteBytes(path("QUELBX.PAL"), "old");
  GrowingFileOs growing(os());
  {
    ScopedOs use(growing);
    EXPECT_FALSE(CopyFile(path("SRC.PAL"), path("QUELBX.PAL"), 255));
  }
  EXPECT_EQ(ReadBytes(path("QUELBX.PAL")), "old");
  EXPECT_EQ(names(), (Names{"QUELBX.PAL", "SRC.PAL"}));
}

// A write that stores fewer bytes than it was given (a full disk) ends the copy as failed.
class ShortWriteOs : public FaultyOs {
 public:
  using FaultyOs::FaultyOs;
  // Cuts the count to 100 and passes the call on to FaultyOs, which still counts it. A write of
  // 127 bytes therefore stores 100 and returns 100, with no error set.
  ssize_t write(int fd, const void* buf, std::size_t count) override {
    return FaultyOs::write(fd, buf, count > 100 ? 100 : count);
  }
};

TEST_F(CopyFileTest, ShortWriteFails) {
  WriteBytes(path("SRC.PAL"), Pattern(127));
  WriteBytes(path("QUELBX.PAL"), "old");
  ShortWriteOs shortWrites(os());
  {
    ScopedOs use(shortWrites);
    EXPECT_FALSE(CopyFile(path("SRC.PAL"), path("QUELBX.PAL")));
  }
  EXPECT_EQ(messages_.messages, std::vector<std::string>{"Error duplicating file"});
  EXPECT_EQ(ReadBytes(path("QUELBX.PAL")), "old");
  // The 27 bytes left over are not tried again: one short write is enough to give up.
  EXPECT_EQ(shortWrites.count(OsCall::Write), 1);
}

}  // namespace
}  // namespace qb
