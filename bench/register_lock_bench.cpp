// The cost of the register lock that every operation takes, on a local disk: a shared and an
// exclusive scope alone, and a record read with its own lock against the same read under a lock
// already held (so that its scope costs nothing).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"

namespace {

using namespace qb;

// A register of 100 items in a folder on the disk (not in memory), kept until exit.
void MakeRegister() {
  static std::string dir;
  if (!dir.empty()) return;
  char tmpl[] = "/var/tmp/qb_lock_bench_XXXXXX";
  dir = mkdtemp(tmpl);
  std::atexit([] { std::filesystem::remove_all(dir); });
  ProgramDir = dir + "/";
  std::vector<StockRecord> items;
  for (int i = 0; i < 100; ++i) items.push_back(test::MakeRecord("ABCDEFGH.LOG", "Pencil", 1));
  test::WriteBytes(ProgramDir + std::string(StockFileName), test::RegisterBytes(items));
  StockFile.openOrCreate(ProgramDir + std::string(StockFileName));
}

void BM_SharedLock(benchmark::State& state) {
  MakeRegister();
  for (auto _ : state) {
    SharedLock lock;
    benchmark::DoNotOptimize(lock.held());
  }
}

void BM_ExclusiveLock(benchmark::State& state) {
  MakeRegister();
  for (auto _ : state) {
    ExclusiveLock lock;
    benchmark::DoNotOptimize(lock.held());
  }
}

void BM_ReadRecord(benchmark::State& state) {
  MakeRegister();
  for (auto _ : state) benchmark::DoNotOptimize(ReadRecord(50));
}

void BM_ReadRecordUnderAHeldLock(benchmark::State& state) {
  MakeRegister();
  const SharedLock held;
  for (auto _ : state) benchmark::DoNotOptimize(ReadRecord(50));
}

BENCHMARK(BM_SharedLock);
BENCHMARK(BM_ExclusiveLock);
BENCHMARK(BM_ReadRecord);
BENCHMARK(BM_ReadRecordUnderAHeldLock);

}  // namespace

BENCHMARK_MAIN();
