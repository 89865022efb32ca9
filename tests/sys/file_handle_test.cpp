// The file handle: one close per descriptor, through the OS seam, whatever path the code takes.

#include "sys/file_handle.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>

#include "support/faulty_os.h"
#include "sys/os.h"

namespace qb {
namespace {

class FileHandleTest : public ::testing::Test {
 protected:
  FaultyOs faulty_{os()};
  ScopedOs use_{faulty_};
  const std::string path_ = "/dev/null";
};

TEST_F(FileHandleTest, ClosesOnceWhenItGoesOutOfScope) {
  {
    const FileHandle file = FileHandle::open(path_, O_RDONLY);
    ASSERT_TRUE(file);
  }
  EXPECT_EQ(faulty_.count(OsCall::Close), 1);
}

TEST_F(FileHandleTest, MovesOwnershipAndClosesWhatItReplaces) {
  FileHandle a = FileHandle::open(path_, O_RDONLY);
  FileHandle b = FileHandle::open(path_, O_RDONLY);
  const int fdOfA = a.fd();
  b = std::move(a);  // b's own descriptor is closed now
  EXPECT_EQ(faulty_.count(OsCall::Close), 1);
  EXPECT_EQ(b.fd(), fdOfA);
  EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
  FileHandle c(std::move(b));
  EXPECT_EQ(c.fd(), fdOfA);
  EXPECT_TRUE(c.close());
  EXPECT_EQ(faulty_.count(OsCall::Close), 2);
  EXPECT_TRUE(c.close()) << "nothing left to close";
  EXPECT_EQ(faulty_.count(OsCall::Close), 2);
}

TEST_F(FileHandleTest, AFailedCloseIsReportedAndTheDescriptorIsGone) {
  FileHandle file = FileHandle::open(path_, O_RDONLY);
  faulty_.failOn(OsCall::Close, 1, EIO);
  EXPECT_FALSE(file.close());
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(faulty_.count(OsCall::Close), 1);
}

TEST_F(FileHandleTest, AFailedOpenHoldsNothingAndKeepsErrno) {
  const FileHandle file = FileHandle::open("/nonexistent/folder/file", O_RDONLY);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(file);
  EXPECT_EQ(file.fd(), -1);
}

TEST_F(FileHandleTest, ReleaseGivesUpOwnership) {
  FileHandle file = FileHandle::open(path_, O_RDONLY);
  const int fd = file.release();
  EXPECT_FALSE(file);
  EXPECT_EQ(faulty_.count(OsCall::Close), 0);
  EXPECT_EQ(FileHandle(fd).close(), true);
}

}  // namespace
}  // namespace qb
