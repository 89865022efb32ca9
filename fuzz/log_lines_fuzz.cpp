// Log text through the line reader, in memory cut into blocks of any size and from a file, and
// through the log viewer's LoadLines: all three agree with a plain reference of the rules (CR
// ends a line and takes one LF after it, 255 characters a line, Ctrl+Z ends the file).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "log_views/log_viewer.h"
#include "logs/text_line_reader.h"
#include "support/file_bytes.h"
#include "support/recording_reporter.h"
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
  qb::LogViewer viewer(tui::Rect(0, 0, 80, 20), nullptr, nullptr, path);
  FUZZ_CHECK(viewer.Readable);
  FUZZ_CHECK(viewer.Lines->size() == want.size());
  for (std::size_t i = 0; i < want.size(); ++i) FUZZ_CHECK(viewer.Lines->line(i) == want[i]);
  FUZZ_CHECK(messages->messages.empty());
  return 0;
}
