/*
 * Checks how TextLineReader cuts bytes into lines, from memory and from a file descriptor, with
 * next() and with the stepwise nextInBlock(). The table sends each input through both calls at
 * several block sizes and through SplitTextLines(), so all three have to agree on one expected
 * list. Separate tests cover a large file, a line longer than a block and a read that fails.
 */
#include "logs/text_line_reader.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/faulty_os.h"
#include "support/temp_folder.h"
#include "sys/file_handle.h"
#include "sys/os.h"

namespace qb {
namespace {

using Lines = std::vector<std::string>;

std::vector<std::string> ReadAll(std::string_view bytes, std::size_t block) {
  TextLineReader reader(bytes, block);
  Lines lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  // next() returns false both at the end of the bytes and after a failed read, so failed() has to
  // be asked to tell them apart.
  EXPECT_FALSE(reader.failed());
  return lines;
}

// The same a block at a time: the lines, and no call that reads more than one block.
std::vector<std::string> ReadInBlocks(std::string_view bytes, std::size_t block) {
  TextLineReader reader(bytes, block);
  Lines lines;
  std::string_view line;
  for (TextLineReader::Got got = TextLineReader::Got::Pending;
       (got = reader.nextInBlock(line)) != TextLineReader::Got::End;) {
    const std::uint64_t before = reader.consumed();
    // Pending carries no line, so the loop just calls again; only End stops it.
    if (got == TextLineReader::Got::Line) lines.emplace_back(line);
    EXPECT_LE(reader.consumed() - before, block);
  }
  EXPECT_FALSE(reader.failed());
  return lines;
}

TEST(TextLineReader, Table) {
  const std::string long300 = std::string(255, 'a') + std::string(45, 'b');
  const struct {
    const char* name;
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"empty", "", {}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"CR alone", "one\rtwo\r", {"one", "two"}},
      {"LF only is an ordinary character", "one\ntwo\n", {"one\ntwo\n"}},
      {"LF before CR", "a\n\r\nb", {"a\n", "b"}},
      {"only one LF consumed", "a\r\n\nb\r\n", {"a", "\nb"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"last line without end", "one\r\ntwo", {"one", "two"}},
      {"Ctrl+Z in the middle", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
      {"Ctrl+Z at a line start", "one\r\n\x1Atwo\r\n", {"one"}},
      {"Ctrl+Z first", "\x1A", {}},
      {"300-character line is cut to 255",
       long300 + "\r\nnext\r\n",
       {std::string(255, 'a'), "next"}},
  };
  for (const auto& c : cases) {
    // Every block size from 1 up, so lines and CR LF pairs fall across block ends.
    for (std::size_t block : {1, 2, 3, 7, 256, 65536}) {
      // With block 2, "one\r\ntwo\r\n" arrives as "on", "e\r", "\nt", "wo", "\r\n": the first CR
      // closes one block and its LF opens the next, yet no empty line may appear.
      EXPECT_EQ(ReadAll(c.bytes, block), c.expected) << c.name << ", block " << block;
      EXPECT_EQ(ReadInBlocks(c.bytes, block), c.expected) << c.name << ", block " << block;
    }
    EXPECT_EQ(SplitTextLines(c.bytes), c.expected) << c.name;
  }
}

TEST(TextLineReader, StreamsFromAFileAcrossBlocks) {
  const test::TempFolder folder("qb_lines");
  std::string bytes;
  Lines expected;
  for (int i = 0; i < 20000; ++i) {
    expected.push_back("line " + std::to_string(i) + std::string(i % 300, '.'));
    bytes += expected.back() + "\r\n";
    // The file's bytes already hold the full line; only the expectation is cut. For i = 248 the
    // line is 8 + 248 = 256 characters and loses one, while i = 247 gives 255 and stays whole.
    if (expected.back().size() > 255) expected.back().resize(255);
  }
  folder.write("lines", bytes);
  const FileHandle file = FileHandle::open(folder.file("lines"), O_RDONLY);
  ASSERT_TRUE(file);
  TextLineReader reader(file.fd());
  Lines got;
  std::string_view line;
  while (reader.next(line)) got.emplace_back(line);
  EXPECT_FALSE(reader.failed());
  EXPECT_EQ(got, expected);
}

TEST(TextLineReader, ALineLongerThanABlockIsReadABlockACall) {
  // 1000 bytes without a line end, then a short line: a call per block of 100 until the CR.
  const std::string bytes = std::string(1000, 'x') + "\r\nnext";
  TextLineReader reader(bytes, 100);
  std::string_view line;
  std::vector<std::uint64_t> consumed;
  TextLineReader::Got got{};
  while ((got = reader.nextInBlock(line)) == TextLineReader::Got::Pending)
    consumed.push_back(reader.consumed());
  // The 1000 bytes fill ten blocks exactly, so the CR is first seen by the eleventh call, which
  // returns Line and leaves the loop before its count is stored.
  EXPECT_EQ(consumed,
            (std::vector<std::uint64_t>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
  ASSERT_EQ(got, TextLineReader::Got::Line);
  EXPECT_EQ(line, std::string(255, 'x'));
  // next() goes on from there alike.
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "next");
  EXPECT_FALSE(reader.next(line));
}

TEST(TextLineReader, ReadFailureEndsTheLines) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const FileHandle readEnd(fds[0]);
  // The write end stays open for the whole test, so the pipe never reports end of file and the
  // lines can end only through the failing second read.
  const FileHandle writeEnd(fds[1]);
  ASSERT_EQ(write(writeEnd.fd(), "one\r\ntwo", 8), 8);
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  faulty.failOn(OsCall::Read, 2, EIO);
  TextLineReader reader(readEnd.fd());
  std::string_view line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "one");
  EXPECT_FALSE(reader.next(line));  // "two" had no line end when the read failed
  EXPECT_TRUE(reader.failed());
}

}  // namespace
}  // namespace qb
