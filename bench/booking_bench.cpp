// What an In costs once its dialog has been answered with OK (Book: lock, finish an
// interrupted removal or booking, re-read, the booking's note written and synced, the record
// written and synced, log line, journal line, the note cleared), on a register of 10 and of
// 65,535 items on the disk: the two should cost the same. Beside it, a count booked the same way
// (the same steps, its difference worked out from the quantity on the disk), which should cost
// no more than twice an In; and the In preceded by the full look for a removal left part way
// that every change made before removals kept their note (reading every record), for the figure
// it replaced.
//
//   build/bench/booking_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
//   bench/booking_reads.sh build/bench/booking_bench   (the bytes each In reads, by strace)

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "booking/booking_rules.h"
#include "booking/booking_service.h"
#include "logs/log_writer.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"

namespace {

using namespace qb;

std::string LogNameOf(int i) {
  std::string name = "00000000.LOG";
  for (int d = 7; d >= 0; --d, i /= 36) name[d] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i % 36];
  return name;
}

// A register of `items` items in a folder on the disk (not in memory), kept until exit; item 1
// has its log. Made once per size.
void UseRegister(int items) {
  static std::string dir;
  static int made = 0;
  if (made == items) return;
  StockFile.close();
  if (!dir.empty()) std::filesystem::remove_all(dir);
  char tmpl[] = "/var/tmp/qb_booking_bench_XXXXXX";
  dir = mkdtemp(tmpl);
  static const bool cleanUp = [] {
    std::atexit([] { std::filesystem::remove_all(dir); });
    return true;
  }();
  (void)cleanUp;
  ProgramDir = dir + "/";
  std::vector<StockRecord> records;
  for (int i = 0; i < items; ++i)
    records.push_back(test::MakeRecord(LogNameOf(i), "Pencil " + std::to_string(i), 100));
  test::WriteBytes(ProgramDir + std::string(StockFileName), test::RegisterBytes(records));
  test::WriteBytes(ProgramDir + LogNameOf(0), LogHeader("Pencil 0"));
  StockFile.openOrCreate(ProgramDir + std::string(StockFileName));
  made = items;
}

bool BookIn(std::int16_t quantity) {
  return Book({1, LogNameOf(0), Direction::In, quantity, "Delivery", "05/03/2024"},
              AddOrSubtract());
}

// A count of item 1 that finds `counted`.
bool BookCount(std::int16_t counted) {
  return Book(
      {1, LogNameOf(0), Direction::In, counted, CountRemark(counted, "Shelf B"), "05/03/2024"},
      SetToCount());
}

// The In of the benchmark, preceded or not by the full look.
bool InAfterOk(std::int16_t quantity, bool fullLook) {
  if (fullLook) {
    const ExclusiveLock lock;
    if (StockFile.reopen()) benchmark::DoNotOptimize(FindInterruptedRemove());
  }
  return BookIn(quantity);
}

void BM_InAfterOk(benchmark::State& state) {
  UseRegister(static_cast<int>(state.range(0)));
  std::int16_t quantity = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BookIn(quantity));
    quantity = static_cast<std::int16_t>(-quantity);
  }
}
BENCHMARK(BM_InAfterOk)->Arg(10)->Arg(65535)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CountAfterOk(benchmark::State& state) {
  UseRegister(static_cast<int>(state.range(0)));
  std::int16_t counted = 99;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BookCount(counted));
    counted = static_cast<std::int16_t>(counted == 99 ? 101 : 99);
  }
}
BENCHMARK(BM_CountAfterOk)->Arg(10)->Arg(65535)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InAfterOkWithTheFullLook(benchmark::State& state) {
  UseRegister(static_cast<int>(state.range(0)));
  std::int16_t quantity = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(InAfterOk(quantity, true));
    quantity = static_cast<std::int16_t>(-quantity);
  }
}
BENCHMARK(BM_InAfterOkWithTheFullLook)
    ->Arg(10)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// With QB_BOOKING_INS=N in the environment: N Ins on a register of QB_BOOKING_ITEMS items (with
// the full look when QB_BOOKING_FULL_LOOK=1; counts instead of Ins when QB_BOOKING_COUNTS=1), and
// nothing else, for strace to count what they read and write (bench/booking_reads.sh,
// bench/journal_syscalls.sh).
int main(int argc, char** argv) {
  if (const char* ins = std::getenv("QB_BOOKING_INS")) {
    const char* items = std::getenv("QB_BOOKING_ITEMS");
    const char* look = std::getenv("QB_BOOKING_FULL_LOOK");
    const char* counts = std::getenv("QB_BOOKING_COUNTS");
    UseRegister(items ? std::atoi(items) : 10);
    std::int16_t quantity = 1;
    for (int i = std::atoi(ins); i > 0; --i) {
      const bool booked = counts && std::string(counts) == "1"
                              ? BookCount(static_cast<std::int16_t>(100 + quantity))
                              : InAfterOk(quantity, look && std::string(look) == "1");
      if (!booked) return 1;
      quantity = static_cast<std::int16_t>(-quantity);
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
