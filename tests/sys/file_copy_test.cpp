// Copying into a new file: all the bytes or no file, and never over one that is there.

#include "sys/file_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/faulty_os.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

class FileCopyTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
  const std::string source_ = folder_.file("source");
  const std::string target_ = folder_.file("target");
};

TEST_F(FileCopyTest, CopiesEveryByteAcrossBlocksAndSyncsTheCopyAndItsFolder) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
  WriteBytes(source_, bytes);
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  ASSERT_TRUE(CopyToNewFile(source_, target_));
  EXPECT_EQ(ReadBytes(target_), bytes);
  ASSERT_EQ(faulty.synced().size(), 2u) << "the copy, then the folder that holds it";
  EXPECT_EQ(faulty.synced()[0], target_);
  EXPECT_EQ(faulty.synced()[1], target_.substr(0, target_.rfind('/') + 1));
}

TEST_F(FileCopyTest, RefusesATargetThatIsThereAndASourceThatIsNoRegularFile) {
  WriteBytes(source_, "new");
  WriteBytes(target_, "old");
  EXPECT_FALSE(CopyToNewFile(source_, target_));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadBytes(target_), "old");

  const std::string fifo = folder_.file("fifo");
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
    FaultyOs faulty(os());
    ScopedOs use(faulty);
    // The close that fails is the target's, the first one of the copy.
    faulty.failOn(call, 1, ENOSPC);
    EXPECT_FALSE(CopyToNewFile(source_, target_)) << OsCallName(call);
    EXPECT_EQ(errno, ENOSPC) << OsCallName(call);
    EXPECT_FALSE(fs::exists(target_)) << OsCallName(call);
  }
}

}  // namespace
}  // namespace qb
