// What one count of a stocktake costs once its quantity is entered (the walk's step: lock, find
// the item, Book with SetToCount, and its note in QUELBX.STK), at the 10th and at the 60,000th
// item of a register of 65,535 items on the disk, beside one booking of the Count command (Book
// with SetToCount, after its dialog) on the same register: a count should cost the same however
// many items the stocktake has counted before it. Each repetition walks the real stocktake
// (RunStocktake) from the item named on, QUELBX.STK holding the items before it, and times each
// count from the answer to the next item shown.
//
//   build/bench/stocktake_count_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//   (one command line; interleaved, so that the disk's moods fall on all three alike)
//
// Measured (10 interleaved repetitions of 200 counts, /var/tmp on ext4, a machine shared with
// other builds; real time, mean / median / standard deviation): a count at the 10th item
// 0.92 / 0.82 / 0.22 ms, at the 60,000th 0.93 / 0.87 / 0.15 ms, one Count booking
// 0.80 / 0.68 / 0.24 ms. Rewriting the file whole, a count at the 60,000th item read and wrote
// some 4 MB.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/stocktake_commands.h"
#include "booking/booking_rules.h"
#include "booking/booking_service.h"
#include "logs/log_writer.h"
#include "stock/stock_file.h"
#include "stocktake/stocktake_progress.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"

namespace {

using namespace qb;

constexpr int Items = 65535;
constexpr int CountsTimed = 200;  // per repetition, from the item named on
// Later than every journal line, so that no count booked by an earlier repetition counts as
// counted in this stocktake.
constexpr const char* Began = "2099-01-01T00:00:00+00:00";

std::string LogNameOf(int i) {
  std::string name = "00000000.LOG";
  for (int d = 7; d >= 0; --d, i /= 36) name[d] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i % 36];
  return name;
}

// Numbered so that the count sheet (no item has a place) lists them in their order.
std::string DescriptionOf(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "Pencil %05d", i);
  return text;
}

// The register of Items items in a folder on the disk (not in memory), kept until exit, with the
// logs of the items that the benchmarks count. Made once.
void UseRegister() {
  static std::string dir;
  if (!dir.empty()) return;
  char tmpl[] = "/var/tmp/qb_stocktake_bench_XXXXXX";
  dir = mkdtemp(tmpl);
  std::atexit([] { std::filesystem::remove_all(dir); });
  ProgramDir = dir + "/";
  std::vector<StockRecord> records;
  for (int i = 0; i < Items; ++i)
    records.push_back(test::MakeRecord(LogNameOf(i), DescriptionOf(i), 100));
  test::WriteBytes(ProgramDir + std::string(StockFileName), test::RegisterBytes(records));
  for (const int from : {0, 9, 59999})
    for (int i = from; i < from + CountsTimed + 1; ++i)
      test::WriteBytes(ProgramDir + LogNameOf(i), LogHeader(DescriptionOf(i)));
  StockFile.openOrCreate(ProgramDir + std::string(StockFileName));
}

// QUELBX.STK of a stocktake that has counted the first `counted` items.
void CountedBefore(int counted) {
  std::string bytes = "log name\tbegan\tcounted\r\n";
  for (int i = 0; i < counted; ++i)
    bytes += LogNameOf(i) + "\t" + Began + "\t2099-01-01T00:00:01+00:00\r\n";
  test::WriteBytes(StocktakeFilePath(), bytes);
}

// The storekeeper of the walk: goes on with the stocktake on record and enters a count for each
// item shown while the benchmark runs, each count timed from the answer to the next item shown.
class TimedCounter final : public StocktakeDialogs {
 public:
  explicit TimedCounter(benchmark::State& state) : state_(state) {}
  StocktakeResume askResume(const std::string&) override { return StocktakeResume::GoOn; }
  StocktakeAnswer enterCount(const StocktakeShown&) override {
    if (!state_.KeepRunning()) return {StocktakeAnswer::Action::Stop, {}};
    quantity_ = static_cast<std::int16_t>(quantity_ == 100 ? 101 : 100);
    return {StocktakeAnswer::Action::Book, {quantity_, ""}};
  }
  void inform(const std::string&) override {}

 private:
  benchmark::State& state_;
  std::int16_t quantity_ = 100;
};

void BM_StocktakeCountAtItem(benchmark::State& state) {
  UseRegister();
  CountedBefore(static_cast<int>(state.range(0)) - 1);
  TimedCounter counter(state);
  RunStocktake(counter);
}
BENCHMARK(BM_StocktakeCountAtItem)
    ->Arg(10)
    ->Arg(60000)
    ->Iterations(CountsTimed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CountCommandBooking(benchmark::State& state) {
  UseRegister();
  std::int16_t quantity = 100;
  for (auto _ : state) {
    quantity = static_cast<std::int16_t>(quantity == 100 ? 101 : 100);
    benchmark::DoNotOptimize(
        Book({1, LogNameOf(0), Direction::In, quantity, CountRemark(quantity, ""), "25/12/2026"},
             SetToCount()));
  }
}
BENCHMARK(BM_CountCommandBooking)
    ->Iterations(CountsTimed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
