// The line index against the shared line reader: the same lines with the same numbers, found
// forwards by the pass, backwards from the end, and again after the file grew, for tables of
// line ends, Ctrl+Z, long lines and block boundaries, for the fuzz corpus, and for a log large
// enough to use the sparse index; its memory; a file that changes under it; a failing read.

#include "logs/line_index.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "logs/text_line_reader.h"
#include "support/faulty_os.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "sys/file_handle.h"
#include "sys/os.h"
#include "sys/posix_os.h"

namespace qb {
namespace {

using test::WriteBytes;

// Block sizes that put every kind of byte on a block boundary somewhere.
constexpr std::size_t Blocks[] = {1, 2, 3, 7, 64, LineIndexBlock};

std::size_t Longest(const std::vector<std::string>& lines) {
  std::size_t n = 0;
  for (const std::string& l : lines) n = std::max(n, l.size());
  return n;
}

class LineIndexTest : public ::testing::Test {
 protected:
  FileHandle Open(const std::string& bytes) {
    WriteBytes(path_, bytes);
    return FileHandle::open(path_, O_RDONLY);
  }
  void Append(const std::string& bytes) { test::AppendBytes(path_, bytes); }

  // Runs the pass to its end, `step` bytes a slice.
  static void Pass(LineIndex& index, std::size_t step) {
    for (int guard = 0; index.advance(step); ++guard) ASSERT_LT(guard, 1 << 24);
  }

  // Every way of finding a line gives the reader's lines of `bytes` with their numbers.
  static void ExpectMatches(LineIndex& index, const std::string& bytes) {
    const std::vector<std::string> want = SplitTextLines(bytes);
    ASSERT_TRUE(index.complete());
    ASSERT_EQ(index.lineCount(), static_cast<std::int64_t>(want.size()));
    EXPECT_EQ(index.longest(), Longest(want));

    std::vector<off_t> starts;
    for (std::int64_t n = 0; n < index.lineCount(); ++n) {
      const std::optional<off_t> start = index.lineStart(n);
      ASSERT_TRUE(start) << "line " << n;
      const std::vector<IndexedLine> one = index.readLines(*start, 1);
      ASSERT_EQ(one.size(), 1u) << "line " << n;
      EXPECT_EQ(one[0].text, want[n]) << "line " << n;
      EXPECT_EQ(index.lineNumber(*start), n);
      starts.push_back(*start);
    }
    EXPECT_FALSE(index.lineStart(index.lineCount() + 1));

    // All at once from the first line, and backwards from the end.
    std::vector<std::string> texts;
    for (const IndexedLine& l : index.readLines(0, want.size() + 1)) texts.push_back(l.text);
    if (!want.empty()) {
      EXPECT_EQ(texts, want);
    }
    EXPECT_EQ(index.lastLineStarts(want.size() + 5), starts);
    for (std::size_t k : {std::size_t{1}, std::size_t{3}}) {
      const std::size_t n = std::min(k, starts.size());
      EXPECT_EQ(index.lastLineStarts(k), std::vector<off_t>(starts.end() - n, starts.end()));
    }
    for (std::size_t i = 1; i < starts.size(); ++i)
      EXPECT_EQ(index.previousLineStart(starts[i]), starts[i - 1]);
    if (!starts.empty()) {
      EXPECT_FALSE(index.previousLineStart(starts[0]));
    }
  }

  // The whole check for one text, over every block size and slice length.
  void ExpectIndexOf(const std::string& bytes) {
    const std::vector<std::string> want = SplitTextLines(bytes);
    for (std::size_t block : Blocks) {
      for (std::size_t step : {std::size_t{1}, std::size_t{100}, std::size_t{1} << 30}) {
        SCOPED_TRACE("block " + std::to_string(block) + ", step " + std::to_string(step));
        FileHandle file = Open(bytes);
        LineIndex index(file.fd(), block);
        // Before the pass, the end is found from the end of the file (no Ctrl+Z further up).
        if (bytes.find('\x1A') == std::string::npos) {
          std::vector<std::string> tail;
          for (off_t s : index.lastLineStarts(3)) tail.push_back(index.readLines(s, 1).at(0).text);
          const std::size_t n = std::min<std::size_t>(3, want.size());
          EXPECT_EQ(tail, std::vector<std::string>(want.end() - n, want.end()));
        }
        Pass(index, step);
        EXPECT_FALSE(index.failed());
        ExpectMatches(index, bytes);
      }
    }
  }

  test::TempFolder folder_{"qb_index"};
  const std::string path_ = folder_.file("AAAAAAAA.LOG");
};

TEST_F(LineIndexTest, LineEndsCtrlZAndLongLinesAsTheReaderHasThem) {
  const std::string l255(255, 'a');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"CR LF lines", "one\r\ntwo\r\n"},
      {"CR alone", "one\rtwo\r"},
      {"LF alone is a character", "a\nbb\nc\n"},
      {"LF before CR", "a\n\rb"},
      {"CR CR LF", "\r\r\n"},
      {"CR LF LF", "x\r\n\ny\r\n"},
      {"only line ends", "\r\n\r\n\r\r"},
      {"LF first", "\nx\r\n"},
      {"last line without a line end", "one\r\ntwo"},
      {"empty lines between", "a\r\n\r\n\r\nb\r\n"},
      {"Ctrl+Z inside a line", "one\r\ntw\x1Ao\r\nthree\r\n"},
      {"Ctrl+Z at a line start", "one\r\n\x1Atwo\r\n"},
      {"Ctrl+Z after CR, before LF", "one\r\x1A\n"},
      {"Ctrl+Z first", "\x1A"},
      {"Ctrl+Z last", "one\r\n\x1A"},
      {"255 characters", l255 + "\r\n"},
      {"256 characters", l255 + "b\r\nnext\r\n"},
      {"300 characters, then more", l255 + std::string(45, 'b') + "\r\nnext\r\nlast"},
      {"a long last line", std::string(1000, 'z')},
      {"bytes of every kind", std::string("\t\x01\xFF\x00 \x1B\r\n", 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectIndexOf(c.bytes);
  }
}

TEST_F(LineIndexTest, TheFuzzCorpus) {
  // Each corpus file is a fuzz input: one byte that picks the reader's block size, then text.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QB_LOG_CORPUS)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string input = test::ReadBytes(entry.path().string());
    if (input.empty()) continue;
    ExpectIndexOf(input.substr(1));
    ++files;
  }
  EXPECT_GT(files, 0);
}

// A log of `lines` lines of 75 columns and CR LF, as the program writes them.
std::string Log(int lines, int from = 0) {
  std::string bytes;
  for (int k = from; k < from + lines; ++k) {
    std::string line = "05/03/2024    movement " + std::to_string(k);
    line.resize(75, ' ');
    bytes += line + "\r\n";
  }
  return bytes;
}

TEST_F(LineIndexTest, ALargeLogTakesLessThanAByteALine) {
  const int lines = 200'000;  // 15 MB
  const std::string bytes = Log(lines);
  FileHandle file = Open(bytes);
  LineIndex index(file.fd());
  Pass(index, 1 << 20);
  ASSERT_EQ(index.lineCount(), lines);
  EXPECT_EQ(index.longest(), 75u);
  EXPECT_LE(index.indexBytes(), static_cast<std::size_t>(lines));
  const std::vector<std::string> want = SplitTextLines(bytes);
  for (int n : {0, 1, 31, 32, 53, 54, 4095, 99'999, lines - 2, lines - 1}) {
    const std::optional<off_t> start = index.lineStart(n);
    ASSERT_TRUE(start) << n;
    EXPECT_EQ(*start, static_cast<off_t>(n) * 77);
    EXPECT_EQ(index.readLines(*start, 1).at(0).text, want[n]) << n;
    EXPECT_EQ(index.lineNumber(*start), n);
  }
  // A screenful from the middle, and the last one.
  const std::vector<IndexedLine> page = index.readLines(*index.lineStart(123'456), 21);
  ASSERT_EQ(page.size(), 21u);
  EXPECT_EQ(page.back().text, want[123'476]);
  const std::vector<off_t> last = index.lastLineStarts(21);
  ASSERT_EQ(last.size(), 21u);
  EXPECT_EQ(last.front(), static_cast<off_t>(lines - 21) * 77);
}

TEST_F(LineIndexTest, ShortLinesAreIndexedByTheirBytes) {
  // Two million empty lines: the index keeps one start per 4 KiB, not one per 32 lines.
  const std::string bytes(2'000'000, '\r');
  FileHandle file = Open(bytes);
  LineIndex index(file.fd());
  Pass(index, 1 << 20);
  EXPECT_EQ(index.lineCount(), 2'000'000);
  EXPECT_LE(index.indexBytes(), 2 * bytes.size() / 4096 * 16 + 64);
  EXPECT_EQ(index.lineStart(1'999'999), 1'999'999);
  EXPECT_EQ(index.lineNumber(1'234'567), 1'234'567);
}

TEST_F(LineIndexTest, APassInSlicesCanBeAskedMeanwhile) {
  const std::string bytes = Log(1000);
  FileHandle file = Open(bytes);
  LineIndex index(file.fd(), 4096);
  // Ten lines end within the first 769 bytes; the LF of the tenth comes next.
  EXPECT_TRUE(index.advance(10 * 77 - 1));
  EXPECT_FALSE(index.complete());
  EXPECT_EQ(index.lineCount(), 10);
  EXPECT_EQ(index.resumeAt(), 10 * 77 - 1);
  // Lines the pass has found have their numbers; lines beyond it can be read but not numbered.
  EXPECT_EQ(index.lineNumber(9 * 77), 9);
  EXPECT_FALSE(index.lineNumber(500 * 77));
  EXPECT_EQ(index.readLines(500 * 77, 1).at(0).text, SplitTextLines(bytes)[500]);
  EXPECT_EQ(index.lastLineStarts(2), (std::vector<off_t>{998 * 77, 999 * 77}));
  Pass(index, 100);
  ExpectMatches(index, bytes);
}

TEST_F(LineIndexTest, ASliceEndsAfterItsBytesEvenInsideALine) {
  const std::string bytes = "short\r\n" + std::string(40000, 'l') + "\r\nnext\r\n";
  FileHandle file = Open(bytes);
  LineIndex index(file.fd());
  EXPECT_TRUE(index.advance(10));
  EXPECT_EQ(index.scannedTo(), 10);
  EXPECT_EQ(index.resumeAt(), 7);
  EXPECT_EQ(index.lineCount(), 2);  // the first, and the one the slice ended in
  EXPECT_EQ(index.longest(), 5u);
  EXPECT_EQ(index.readLines(7, 1).at(0).text, std::string(255, 'l'));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(index.advance(10'000));
  EXPECT_EQ(index.scannedTo(), 30'010);
  EXPECT_EQ(index.lineCount(), 2);
  EXPECT_EQ(index.longest(), 255u);
  Pass(index, 10);
  ExpectMatches(index, bytes);
}

// Files without line ends, made sparse (no disk taken): every slice of the pass and every look
// of a window reads a bounded number of bytes, counted through the OS seam, whatever the file.
class SparseFileTest : public LineIndexTest {
 protected:
  // A file of `size` zero bytes with `tail` written at its end.
  FileHandle Sparse(off_t size, const std::string& tail = "") {
    WriteBytes(path_, "");
    if (::truncate(path_.c_str(), size - static_cast<off_t>(tail.size())) != 0) ADD_FAILURE();
    Append(tail);
    return FileHandle::open(path_, O_RDONLY);
  }
  // Bytes read by `f`.
  template <typename F>
  std::uint64_t Reads(F f) {
    faulty_.clearCalls();
    f();
    return faulty_.bytesRead();
  }
  PosixOs real_;
  FaultyOs faulty_{real_};
  ScopedOs use_{faulty_};
};

constexpr off_t GiB = off_t{1} << 30;
constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
constexpr std::uint64_t Slice = MiB + 1024;

TEST_F(SparseFileTest, TheFirstSliceShowsTheFirstLineCutAt255) {
  FileHandle file = Sparse(10 * GiB);
  LineIndex index(file.fd());
  // A slice reads its bytes, and the few before where it ends that vouch for them later.
  EXPECT_LE(Reads([&] { EXPECT_TRUE(index.advance(MiB)); }), Slice);
  EXPECT_EQ(index.scannedTo(), static_cast<off_t>(MiB));
  EXPECT_EQ(index.lineCount(), 1);
  EXPECT_EQ(index.longest(), 255u);
  std::vector<IndexedLine> rows;
  // The line is longer than the lookups read: the window shows it, and no row after it yet.
  EXPECT_LE(Reads([&] { rows = index.readLines(0, 22); }), 512 * 1024u);
  EXPECT_EQ(rows, (std::vector<IndexedLine>{{0, std::string(255, '\0')}}));
  EXPECT_EQ(index.lineStart(0), 0);
  EXPECT_FALSE(index.lineStart(1));
  for (int k = 0; k < 3; ++k)
    EXPECT_LE(Reads([&] { EXPECT_TRUE(index.advance(MiB)); }), Slice) << "slice " << k;
  EXPECT_EQ(index.scannedTo(), static_cast<off_t>(4 * MiB));
}

TEST_F(SparseFileTest, AfterThePassALongLineIsNotReadAgainToFindItsNeighbours) {
  // 256 MiB of zero bytes, a CR LF, two short lines, a Ctrl+Z and text after it.
  const std::string tail = "\r\nsecond\r\nthird\r\n\x1A after the end\r\n";
  FileHandle file = Sparse(GiB / 4, tail);
  LineIndex index(file.fd());
  int slices = 0;
  while (index.advance(64 * MiB)) ++slices;
  EXPECT_EQ(slices, 3);
  ASSERT_TRUE(index.complete());
  EXPECT_EQ(index.lineCount(), 3);
  const off_t second = GiB / 4 - static_cast<off_t>(tail.size()) + 2;
  std::vector<IndexedLine> rows;
  std::vector<off_t> last;
  const std::uint64_t read = Reads([&] {
    rows = index.readLines(0, 22);
    last = index.lastLineStarts(21);
    EXPECT_EQ(index.previousLineStart(second), 0);
    EXPECT_EQ(index.lineStart(2), second + 8);
    EXPECT_EQ(index.lineNumber(second + 8), 2);
  });
  EXPECT_LE(read, 2 * MiB);
  EXPECT_EQ(rows, (std::vector<IndexedLine>{
                      {0, std::string(255, '\0')}, {second, "second"}, {second + 8, "third"}}));
  EXPECT_EQ(last, (std::vector<off_t>{0, second, second + 8}));
}

TEST_F(SparseFileTest, ALinelessFileEndsAsOneLine) {
  FileHandle file = Sparse(GiB / 4);
  LineIndex index(file.fd());
  while (index.advance(64 * MiB)) {
  }
  EXPECT_EQ(index.lineCount(), 1);
  EXPECT_EQ(index.textEnd(), GiB / 4);
  std::vector<IndexedLine> rows;
  std::vector<off_t> last;
  EXPECT_LE(Reads([&] {
              rows = index.readLines(0, 22);
              last = index.lastLineStarts(21);
            }),
            MiB);
  EXPECT_EQ(rows, (std::vector<IndexedLine>{{0, std::string(255, '\0')}}));
  EXPECT_EQ(last, (std::vector<off_t>{0}));
}

TEST_F(LineIndexTest, GrowingFilesGoOnWhereThePassStopped) {
  const struct {
    const char* name;
    std::string before, appended;
  } cases[] = {
      {"whole lines", Log(3), Log(2, 3)},
      {"a last line completed", "one\r\ntw", "o\r\nthree\r\n"},
      {"a CR at the end, then its LF", "one\r", "\ntwo\r\n"},
      {"a CR at the end, then no LF", "one\r", "two\r\n"},
      {"into an empty file", "", "first\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t block : Blocks) {
      FileHandle file = Open(c.before);
      LineIndex index(file.fd(), block);
      Pass(index, 1 << 20);
      Append(c.appended);
      ASSERT_TRUE(index.takeChange());
      EXPECT_FALSE(index.complete());
      Pass(index, 1 << 20);
      ExpectMatches(index, c.before + c.appended);
    }
  }
}

TEST_F(LineIndexTest, AFileCutOrRewrittenMustBeIndexedAgain) {
  const std::string bytes = Log(10);
  for (const std::string& changed :
       {Log(5), Log(9) + "rewritten" + std::string(66, ' ') + "\r\n", Log(10, 100)}) {
    FileHandle file = Open(bytes);
    LineIndex index(file.fd());
    Pass(index, 1 << 20);
    WriteBytes(path_, changed);  // in place, the same descriptor
    EXPECT_FALSE(index.takeChange());
  }
  // A Ctrl+Z at the end taken away and text added after it, as the log writer does, keeps the
  // text before it: the pass goes on.
  FileHandle file = Open(Log(4) + "\x1A");
  LineIndex index(file.fd());
  Pass(index, 1 << 20);
  EXPECT_EQ(index.lineCount(), 4);
  EXPECT_EQ(index.textEnd(), 4 * 77);
  ASSERT_EQ(::truncate(path_.c_str(), 4 * 77), 0);
  Append(Log(1, 4));
  ASSERT_TRUE(index.takeChange());
  Pass(index, 1 << 20);
  ExpectMatches(index, Log(5));
}

TEST_F(LineIndexTest, AFailedReadEndsThePassWithTheLinesFoundBefore) {
  FileHandle file = Open(Log(100));
  PosixOs real;
  FaultyOs faulty(real);
  ScopedOs use(faulty);
  LineIndex index(file.fd(), 77 * 10);
  EXPECT_TRUE(index.advance(77 * 20 - 1));
  faulty.failOn(OsCall::Pread, 0, EIO);
  Pass(index, 77 * 20 - 1);
  EXPECT_TRUE(index.complete());
  EXPECT_TRUE(index.failed());
  EXPECT_EQ(index.lineCount(), 20);
  EXPECT_TRUE(index.readLines(0, 5).empty());
}

}  // namespace
}  // namespace qb
