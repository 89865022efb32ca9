// Reading a 100 MB log through the line reader against one plain read of the same file.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "logs/text_line_reader.h"

namespace {

constexpr std::size_t LogBytes = 100u << 20;

// The first call builds the file; later calls find path set, so both benchmarks read the same
// bytes.
const std::string& LogPath() {
  static std::string path;
  if (path.empty()) {
    char tmpl[] = "/tmp/qb_bench_log_XXXXXX";
    const int fd = mkstemp(tmpl);
    path = tmpl;
    // Registered after path is constructed, so at exit this runs before path is destroyed and can
    // still use the name.
    std::atexit([] { ::unlink(path.c_str()); });
    const std::string line =
        "05/03/2024    Sent to the second floor           12                    88\r\n";
    std::string block;
    while (block.size() < (1u << 20)) block += line;
    // Whole blocks of at least 1 MiB go out until LogBytes is reached, so the file ends on a
    // complete line and may slightly exceed 100 MiB.
    for (std::size_t done = 0; done < LogBytes; done += block.size())
      if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
        std::abort();
    ::close(fd);
  }
  return path;
}

void BM_PlainRead(benchmark::State& state) {
  std::unique_ptr<char[]> buf(new char[1 << 16]);
  for (auto _ : state) {
    // A fresh descriptor starts each pass at offset 0.
    const int fd = ::open(LogPath().c_str(), O_RDONLY);
    std::size_t total = 0;
    for (ssize_t got; (got = ::read(fd, buf.get(), 1 << 16)) > 0;) total += got;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LogBytes));
}

void BM_LineReader(benchmark::State& state) {
  for (auto _ : state) {
    const int fd = ::open(LogPath().c_str(), O_RDONLY);
    qb::TextLineReader reader(fd);
    std::string_view line;
    std::size_t lines = 0;
    while (reader.next(line)) ++lines;
    ::close(fd);
    benchmark::DoNotOptimize(lines);
  }
  // Counts the same LogBytes per pass as the plain read, so the two throughputs compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LogBytes));
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineReader)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
