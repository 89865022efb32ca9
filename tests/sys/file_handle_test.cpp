// The file handle: one close per descriptor, through the OS seam, whatever path the code takes;
// data files are opened only when they are regular files, without ever waiting.

#include "sys/file_handle.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

#include "support/faulty_os.h"
#include "support/temp_folder.h"
#include "sys/os.h"

namespace qb {
namespace {

// Opens real descriptors with a FaultyOs in the OS seam, then looks at the closes it counted, at
// errno and at the handle's state. The first tests follow ownership of one descriptor through
// scope end, move, close and release, using /dev/null because it needs no set-up. OpenDataTest
// builds on the same fixture and adds a folder of files, links, a fifo and a device, to see which
// of them openData accepts. There the process's own table of open descriptors is counted as well,
// to catch one left open.
class FileHandleTest : public ::testing::Test {
 protected:
  FaultyOs faulty_{os()};
  // Declared after faulty_, which it refers to: members are destroyed in reverse order, so the
  // seam is put back before faulty_ goes.
  ScopedOs use_{faulty_};
  const std::string path_ = "/dev/null";
};

TEST_F(FileHandleTest, ClosesOnceWhenItGoesOutOfScope) {
  {
    const FileHandle file = FileHandle::open(path_, O_RDONLY);
    ASSERT_TRUE(file);
  }
  // Nothing calls close() in the block, so the one counted comes from the destructor.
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
  // Move construction has nothing to replace, so it closes nothing: the count stays 1 until
  // c.close() makes it 2.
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
  // The handle must forget the number even so. Linux frees a descriptor although close reports
  // EIO, and closing it again could hit a file opened since under the same number.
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
  // A new handle takes the released descriptor over, so that the test does not leak it.
  EXPECT_EQ(FileHandle(fd).close(), true);
}

// A folder holding one file of every kind a data file's name may turn out to be, and beside it
// a file outside it.
class OpenDataTest : public FileHandleTest {
 protected:
  void SetUp() override {
    outer_.write("data/regular", "bytes");
    outer_.write("outside", "outside");
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(at("folder"));
    std::filesystem::create_symlink("/dev/zero", at("zero"));
    // A relative target is looked up from the folder that holds the link, so this one leads to
    // data/regular.
    std::filesystem::create_symlink("regular", at("link"));
    std::filesystem::create_symlink(outer_.file("outside"), at("outlink"));
    std::filesystem::create_symlink("nowhere", at("dangling"));
    // Taken last, so that whatever the set-up keeps open is part of the base count.
    before_ = OpenDescriptors();
  }
  // Counts the entries of /proc/self/fd. The iterator's own descriptor is among them, but in every
  // count alike, so it cancels out when two counts are compared.
  static int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
  }
  std::string at(const std::string& name) const { return outer_.file("data/" + name); }
  test::TempFolder outer_{"qb_opendata"};
  int before_ = 0;
};

TEST_F(OpenDataTest, OnlyRegularFilesOpenAndLinksOnlyWhenAllowed) {
  using Links = FileHandle::Links;
  // The error tells which step refused. A folder opened for writing fails in open itself with
  // EISDIR; opened for reading it gets through and the check for a regular file gives EINVAL.
  // ELOOP is a link met while links are refused. O_CREAT with O_EXCL gives EEXIST for any link,
  // even a dangling one, so nothing is created where it points.
  const struct {
    const char* name;
    int flags;
    Links links;
    int error;  // 0: opens
  } cases[] = {
      {"regular", O_RDWR, Links::Refuse, 0},
      {"regular", O_RDONLY, Links::Follow, 0},
      {"fifo", O_RDONLY, Links::Follow, EINVAL},  // no writer: a plain open would wait for one
      {"fifo", O_RDWR, Links::Refuse, EINVAL},
      {"folder", O_RDONLY, Links::Follow, EINVAL},
      {"folder", O_RDWR, Links::Follow, EISDIR},
      {"zero", O_RDWR, Links::Follow, EINVAL},  // a device behind a link
      {"zero", O_RDWR, Links::Refuse, ELOOP},
      {"link", O_RDWR, Links::Follow, 0},
      {"link", O_RDWR, Links::Refuse, ELOOP},
      {"outlink", O_RDWR | O_APPEND, Links::Refuse, ELOOP},
      {"dangling", O_RDWR | O_CREAT | O_EXCL, Links::Refuse, EEXIST},
      {"missing", O_RDONLY, Links::Refuse, ENOENT},
  };
  for (const auto& c : cases) {
    faulty_.clearCalls();
    errno = 0;
    FileHandle file = FileHandle::openData(at(c.name), c.flags, 0644, c.links);
    // Saved at once, because the checks and calls below may change errno.
    const int error = errno;
    EXPECT_EQ(file.isOpen(), c.error == 0) << c.name;
    if (c.error != 0) {
      EXPECT_EQ(error, c.error) << c.name;
    } else {
      // Both flags are asked of the descriptor itself: no non-blocking mode may remain for later
      // reads, and a program started from this one must not inherit the file.
      EXPECT_EQ(::fcntl(file.fd(), F_GETFL) & O_NONBLOCK, 0) << c.name << " waits as usual";
      EXPECT_NE(::fcntl(file.fd(), F_GETFD) & FD_CLOEXEC, 0) << c.name;
    }
    // Closed before the count is taken; for a refused file there is nothing to close.
    file.close();
    EXPECT_EQ(OpenDescriptors(), before_) << c.name << ": nothing left open";
  }
  EXPECT_EQ(outer_.read("outside"), "outside");
}

// The counterpart of the dangling link above: with the same flags, a name that is free gets a new
// file.
TEST_F(OpenDataTest, CreatesARegularFile) {
  FileHandle file =
      FileHandle::openData(at("new"), O_RDWR | O_CREAT | O_EXCL, 0644, FileHandle::Links::Refuse);
  ASSERT_TRUE(file);
  struct stat st {};
  ASSERT_EQ(::fstat(file.fd(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(OpenDataTest, AFailedCheckClosesTheFileAndKeepsItsError) {
  for (OsCall step : {OsCall::Fstat, OsCall::Fcntl}) {
    // Both steps share faulty_, so the calls and the fault of the first must go before the second
    // is set up.
    faulty_.clearCalls();
    faulty_.clearFaults();
    faulty_.failOn(step, 1, EIO);
    const FileHandle file = FileHandle::openData(at("regular"), O_RDWR);
    EXPECT_EQ(errno, EIO) << OsCallName(step);
    EXPECT_FALSE(file) << OsCallName(step);
    // The open itself worked, so the descriptor exists and has to be closed once, without that
    // close replacing the EIO in errno.
    EXPECT_EQ(faulty_.count(OsCall::Close), 1) << OsCallName(step);
  }
}

}  // namespace
}  // namespace qb
