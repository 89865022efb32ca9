#include "logs/line_collection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "logs/text_line_reader.h"
#include "support/faulty_os.h"
#include "sys/os.h"
#include "sys/posix_os.h"

namespace qb {
namespace {

std::vector<std::string> All(const LineCollection& lines) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines.line(i));
  return out;
}

TEST(LineCollection, KeepsLinesInOrderAcrossIndexBlocks) {
  LineCollection lines;
  std::vector<std::string> expected;
  // More lines than one index block holds, with empty lines and bytes 0 and 255 among them.
  for (int i = 0; i < 10000; ++i) {
    std::string s = i % 3 == 0 ? "" : std::to_string(i) + std::string(1, '\0') + "\xFF";
    expected.push_back(s);
    ASSERT_TRUE(lines.append(s));
  }
  EXPECT_EQ(lines.size(), 10000u);
  EXPECT_EQ(All(lines), expected);
}

TEST(LineCollection, AnEmptyLineCostsOnlyItsIndexEntry) {
  LineCollection lines;
  lines.append("abc");
  const std::size_t before = lines.heldBytes();
  lines.append("");
  EXPECT_EQ(lines.heldBytes(), before + 4);
  EXPECT_EQ(lines.line(1), "");
}

TEST(LineCollection, StopsAtTheBudget) {
  LineCollection lines(20);  // two lines of 6: 2 x (6 + 4) bytes
  EXPECT_TRUE(lines.append("aaaaaa"));
  EXPECT_TRUE(lines.append("bbbbbb"));
  EXPECT_FALSE(lines.append(""));
  EXPECT_EQ(All(lines), (std::vector<std::string>{"aaaaaa", "bbbbbb"}));
  EXPECT_EQ(lines.heldBytes(), 20u);
  // The text buffer never grows past the budget: 20 bytes, one index block and its pointer.
  EXPECT_LE(lines.allocatedBytes(), 20u + 4096 * 4 + sizeof(void*));
}

TEST(LineCollection, ClearDropsEverything) {
  LineCollection lines;
  lines.append("one");
  lines.clear();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(lines.heldBytes(), 0u);
  EXPECT_TRUE(lines.append("two"));
  EXPECT_EQ(lines.line(0), "two");
}

TEST(ReadLines, ReturnsTheLongestLineAndStopsQuietlyAtTheBudget) {
  const std::string bytes = "ab\r\n" + std::string(300, 'x') + "\r\nlast";
  {
    LineCollection lines;
    TextLineReader reader(bytes);
    EXPECT_EQ(ReadLines(reader, lines), 255u);
    EXPECT_EQ(All(lines), (std::vector<std::string>{"ab", std::string(255, 'x'), "last"}));
  }
  {
    LineCollection lines(100);  // room for "ab" but not the 255 characters after it
    TextLineReader reader(bytes);
    EXPECT_EQ(ReadLines(reader, lines), 2u);
    EXPECT_EQ(All(lines), (std::vector<std::string>{"ab"}));
  }
}

TEST(ReadLines, AFileTakesItsSizeOnceAndNoMore) {
  char path[] = "/tmp/qb_collection_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string line = std::string(75, 'L') + "\r\n";
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += line;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  LineCollection lines;
  EXPECT_EQ(ReadLines(fd, lines), 75u);
  ::close(fd);
  ::unlink(path);
  ASSERT_EQ(lines.size(), 20000u);
  EXPECT_EQ(lines.line(19999), std::string(75, 'L'));
  // The text buffer is exactly the file's size; the index adds at most one spare block.
  EXPECT_LE(lines.allocatedBytes(), bytes.size() + 20000 * 4 + 4096 * 4 + 64);
  EXPECT_LT(lines.allocatedBytes(), bytes.size() * 12 / 10 + 20000 * 8);
}

TEST(ReadLines, AReadFailureKeepsTheLinesReadBefore) {
  char path[] = "/tmp/qb_collection_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string bytes;
  while (bytes.size() < 3 * LineReaderBlock) bytes += "line\r\n";
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  PosixOs real;
  FaultyOs faulty(real);
  faulty.failOn(OsCall::Read, 2, EIO);
  LineCollection lines;
  {
    ScopedOs use(faulty);
    ReadLines(fd, lines);
  }
  ::close(fd);
  ::unlink(path);
  // The first block's whole lines, and nothing of the failed one.
  EXPECT_EQ(lines.size(), LineReaderBlock / 6);
  EXPECT_EQ(lines.line(lines.size() - 1), "line");
}

}  // namespace
}  // namespace qb
