// The log viewer's line index over a log file: the pass over the whole file beside one plain
// read of it in 1 MiB chunks, and what a window needs at once without the pass: its first
// screen and its last. Logs of 1 MB and 100 MB of 75-column CR LF lines; the index's memory is
// reported per line. And what a window does before it can answer a key on a file without a line
// end (a sparse file of 1 GB and 10 GB): the pass's first step and the first screen.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "logs/line_index.h"
#include "sys/file_handle.h"

namespace {

constexpr std::size_t LineBytes = 77;  // 75 columns and CR LF
constexpr std::size_t ScreenRows = 21;

// The temporary logs, erased at the end of the run.
struct TempLogs {
  std::map<std::size_t, std::string> paths;
  ~TempLogs() {
    for (const auto& [size, path] : paths) ::unlink(path.c_str());
  }
} tempLogs;

// A temporary log of about `bytes` bytes (whole lines), made once per size.
const std::string& LogPath(std::size_t bytes) {
  std::string& path = tempLogs.paths[bytes];
  if (path.empty()) {
    char tmpl[] = "/tmp/qb_line_index_XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0) std::abort();
    path = tmpl;
    std::string block;
    for (int i = 0; block.size() + LineBytes <= bytes && block.size() < (1u << 20); ++i) {
      std::string line = "05/03/2024    Sent to the second floor, room " + std::to_string(i % 97);
      line.resize(51, ' ');
      line += std::to_string(i % 1000);
      line.resize(75, ' ');
      block += line + "\r\n";
    }
    for (std::size_t done = 0; done + LineBytes <= bytes;) {
      const std::size_t n = std::min(block.size(), (bytes - done) / LineBytes * LineBytes);
      if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) std::abort();
      done += n;
    }
    ::close(fd);
  }
  return path;
}

// A sparse file of `bytes` zero bytes (no CR, no LF), made once per size.
const std::string& SparsePath(std::size_t bytes) {
  static TempLogs sparse;
  std::string& path = sparse.paths[bytes];
  if (path.empty()) {
    char tmpl[] = "/tmp/qb_sparse_XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(bytes)) != 0) std::abort();
    ::close(fd);
    path = tmpl;
  }
  return path;
}

std::size_t FileSize(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  const off_t size = ::lseek(fd, 0, SEEK_END);
  ::close(fd);
  return static_cast<std::size_t>(size);
}

void BM_PlainRead(benchmark::State& state) {
  const std::string& path = LogPath(static_cast<std::size_t>(state.range(0)));
  std::unique_ptr<char[]> buf(new char[1 << 20]);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t total = 0;
    for (ssize_t got; (got = ::read(fd, buf.get(), 1 << 20)) > 0;) total += got;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(path)));
}

void BM_IndexPass(benchmark::State& state) {
  const std::string& path = LogPath(static_cast<std::size_t>(state.range(0)));
  const std::size_t fileSize = FileSize(path);
  std::int64_t lines = 0;
  std::size_t indexBytes = 0, longest = 0;
  for (auto _ : state) {
    const qb::FileHandle file = qb::FileHandle::open(path, O_RDONLY);
    qb::LineIndex index(file.fd());
    while (index.advance(std::size_t{1} << 30)) {
    }
    lines = index.lineCount();
    longest = index.longest();
    indexBytes = index.indexBytes();
  }
  if (longest != 75 || lines != static_cast<std::int64_t>(fileSize / LineBytes))
    state.SkipWithError("wrong lines");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["index bytes/line"] = static_cast<double>(indexBytes) / static_cast<double>(lines);
}

// The first screen of a window: its lines read from the start, before any pass.
void BM_FirstScreen(benchmark::State& state) {
  const std::string& path = LogPath(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const qb::FileHandle file = qb::FileHandle::open(path, O_RDONLY);
    qb::LineIndex index(file.fd());
    const auto rows = index.readLines(0, ScreenRows + 1);
    if (rows.size() != ScreenRows + 1) state.SkipWithError("short screen");
    benchmark::DoNotOptimize(rows.data());
  }
}

// The last screen: found backwards from the end of the file, before any pass.
void BM_LastScreen(benchmark::State& state) {
  const std::string& path = LogPath(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const qb::FileHandle file = qb::FileHandle::open(path, O_RDONLY);
    qb::LineIndex index(file.fd());
    const auto starts = index.lastLineStarts(ScreenRows);
    const auto rows = index.readLines(starts.front(), ScreenRows);
    if (rows.size() != ScreenRows) state.SkipWithError("short screen");
    benchmark::DoNotOptimize(rows.data());
  }
}

// A window opened on a file without a line end: the pass's first step (1 MiB, as the window
// takes it) and the first screen, after which the window answers keys.
void BM_LinelessFirstScreen(benchmark::State& state) {
  const std::string& path = SparsePath(static_cast<std::size_t>(state.range(0)));
  std::size_t shown = 0;
  for (auto _ : state) {
    const qb::FileHandle file = qb::FileHandle::open(path, O_RDONLY);
    qb::LineIndex index(file.fd());
    index.advance(std::size_t{1} << 20);
    const auto rows = index.readLines(0, ScreenRows + 1);
    if (rows.empty()) state.SkipWithError("nothing shown");
    shown = rows.empty() ? 0 : rows.front().text.size();
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["characters shown"] = static_cast<double>(shown);
}

BENCHMARK(BM_LinelessFirstScreen)
    ->Arg(std::int64_t{1} << 30)
    ->Arg(std::int64_t{10} << 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_PlainRead)->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexPass)->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreen)->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LastScreen)->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
