// Log text through the line reader (in memory, cut into blocks of any size), through the line
// index over a file (its pass in slices of any length, each line found by its number, read
// from its start, numbered from its start, and found backwards from the end) and through the
// log viewer's first screen: all agree with a plain reference of the rules (CR ends a line and
// takes one LF after it, 255 characters a line, Ctrl+Z ends the file).

#include <fcntl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "log_views/log_viewer.h"
#include "logs/line_index.h"
#include "logs/text_line_reader.h"
#include "support/file_bytes.h"
#include "support/recording_reporter.h"
#include "sys/file_handle.h"
#include "sys/reporter.h"

namespace {

std::vector<std::string> Reference(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // a line has begun
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == 26) break;
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    open = true;
    if (line.size() < 255) line += c;
  }
  if (open) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qb::RecordingReporter* messages = new qb::RecordingReporter;
  messages->messages.clear();
  if (size == 0) return 0;
  const std::size_t block = 1 + data[0] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<std::string> want = Reference(text);

  qb::TextLineReader reader(text, block);
  std::vector<std::string> got;
  std::string_view line;
  while (reader.next(line)) got.emplace_back(line);
  FUZZ_CHECK(!reader.failed());
  FUZZ_CHECK(got == want);

  const std::string path = fuzz::ScratchDir() + "FUZZLOG0.LOG";
  qb::test::WriteBytes(path, text);
  const qb::FileHandle file = qb::FileHandle::open(path, O_RDONLY);
  FUZZ_CHECK(file.isOpen());
  qb::LineIndex index(file.fd(), block);
  if (text.find('\x1A') == std::string_view::npos) {
    // Before the pass, the last lines come from the end of the file.
    const std::vector<off_t> tail = index.lastLineStarts(3);
    FUZZ_CHECK(tail.size() == std::min<std::size_t>(3, want.size()));
    for (std::size_t i = 0; i < tail.size(); ++i)
      FUZZ_CHECK(index.readLines(tail[i], 1).at(0).text == want[want.size() - tail.size() + i]);
  }
  const std::size_t step = std::size_t{1} << (data[0] / 64 * 3);
  while (index.advance(step)) {
  }
  FUZZ_CHECK(index.complete() && !index.failed());
  FUZZ_CHECK(index.lineCount() == static_cast<std::int64_t>(want.size()));
  // All lines read at once from the first; some found by number and numbered from their start
  // (each such look walks the file from the nearest kept start, so not all of them); every
  // one found backwards from the next.
  std::vector<off_t> starts;
  std::size_t longest = 0;
  const std::vector<qb::IndexedLine> all = index.readLines(0, want.size() + 1);
  FUZZ_CHECK(all.size() == want.size());
  for (std::size_t n = 0; n < want.size(); ++n) {
    FUZZ_CHECK(all[n].text == want[n]);
    FUZZ_CHECK(index.previousLineStart(all[n].start) ==
               (n == 0 ? std::nullopt : std::optional<off_t>(all[n - 1].start)));
    starts.push_back(all[n].start);
    longest = std::max(longest, want[n].size());
  }
  if (!want.empty()) {
    for (std::size_t n : {std::size_t{0}, want.size() / 3, want.size() / 2, want.size() - 1}) {
      FUZZ_CHECK(index.lineStart(static_cast<std::int64_t>(n)) == starts[n]);
      FUZZ_CHECK(index.lineNumber(starts[n]) == static_cast<std::int64_t>(n));
    }
  }
  FUZZ_CHECK(index.longest() == longest);
  FUZZ_CHECK(index.lastLineStarts(want.size() + 1) == starts);

  qb::LogViewer viewer(tui::Rect(0, 0, 80, 20), nullptr, nullptr, path);
  FUZZ_CHECK(viewer.Readable);
  const std::size_t shown = std::min<std::size_t>(20, want.size());
  FUZZ_CHECK(viewer.rows().size() == shown);
  for (std::size_t i = 0; i < shown; ++i) FUZZ_CHECK(viewer.rows()[i].text == want[i]);
  FUZZ_CHECK(messages->messages.empty());
  return 0;
}
