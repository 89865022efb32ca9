// Filling a LineCollection from a log file (the path LoadLines takes: open through os(),
// ReadLines, close) against one plain read of the same file in 1 MiB chunks, and against
// reading it once into a buffer of its own size. Logs of 1 MB
// and 100 MB of 75-column CR LF lines; the collection's memory is reported against the
// file size.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "logs/line_collection.h"
#include "sys/os.h"

namespace {

constexpr std::size_t LineBytes = 77;  // 75 columns and CR LF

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
    char tmpl[] = "/tmp/qb_load_lines_XXXXXX";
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

// Reading the file into memory once: one fresh buffer of the file's size, as anything that
// keeps the whole text must have. Beside the streaming read above, this shows what holding
// the text costs before any line is found.
void BM_ReadIntoMemory(benchmark::State& state) {
  const std::string& path = LogPath(static_cast<std::size_t>(state.range(0)));
  const std::size_t fileSize = FileSize(path);
  for (auto _ : state) {
    std::unique_ptr<char, decltype(&std::free)> buf(static_cast<char*>(std::malloc(fileSize)),
                                                    &std::free);
    // The same page advice the collection takes for its text, so both pay alike for memory.
    const auto p = reinterpret_cast<std::uintptr_t>(buf.get());
    const std::uintptr_t huge = std::uintptr_t{2} << 20;
    const std::uintptr_t begin = (p + huge - 1) & ~(huge - 1), end = (p + fileSize) & ~(huge - 1);
    if (fileSize >= (std::size_t{4} << 20) && end > begin)
      ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t total = 0;
    for (ssize_t got;
         total < fileSize && (got = ::read(fd, buf.get() + total, fileSize - total)) > 0;)
      total += static_cast<std::size_t>(got);
    ::close(fd);
    benchmark::DoNotOptimize(buf.get()[total - 1]);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
}

void BM_LoadLines(benchmark::State& state) {
  const std::string& path = LogPath(static_cast<std::size_t>(state.range(0)));
  const std::size_t fileSize = FileSize(path);
  std::size_t allocated = 0, lineCount = 0, longest = 0;
  for (auto _ : state) {
    qb::LineCollection lines;
    const int fd = qb::os().open(path, O_RDONLY);
    longest = qb::ReadLines(fd, lines);
    qb::os().close(fd);
    allocated = lines.allocatedBytes();
    lineCount = lines.size();
    benchmark::DoNotOptimize(lines.line(lines.size() - 1).data());
  }
  if (longest != 75 || lineCount != fileSize / LineBytes) state.SkipWithError("wrong lines");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
  state.counters["lines"] = static_cast<double>(lineCount);
  state.counters["memory/file"] = static_cast<double>(allocated) / static_cast<double>(fileSize);
  state.counters["goal/file"] =
      (1.2 * static_cast<double>(fileSize) + 8.0 * static_cast<double>(lineCount)) /
      static_cast<double>(fileSize);
}

BENCHMARK(BM_PlainRead)->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoMemory)->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLines)->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
