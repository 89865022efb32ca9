// When an item was last counted, as the count dialog shows it, looked up in a journal of
// 1,000,000 lines (some 120 MB, in the page cache): for an item counted in the last hundred
// lines, one counted half way through the journal, and one never counted (the whole journal is
// read then, whichever way).
//
//   build/bench/journal_lookup_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

using namespace qb;

constexpr int Lines = 1000000;

std::string LogNameOf(int i) {
  std::string name = "00000000.LOG";
  for (int d = 7; d >= 0; --d, i /= 36) name[d] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i % 36];
  return name;
}

// The journal: In, Out and counts of items 0 to 65,534 at random; item 70,000 is counted at
// line 500,000 only, item 70,001 in the last hundred lines, item 70,002 never.
const std::string& JournalOfAMillionLines() {
  static const test::TempFolder folder("qb_journal_bench");
  static const std::string path = [] {
    std::mt19937 gen(1000000);
    std::string bytes = JournalHeaderLine() + "\r\n";
    JournalEntry e;
    e.time = "2026-12-25T13:05:09+01:00";
    e.login = "anna";
    e.host = "desk3";
    for (int line = 1; line <= Lines; ++line) {
      const int r = static_cast<int>(gen() % 10);
      e.operation = r < 5 ? JournalIn : r < 8 ? JournalOut : JournalCount;
      int item = static_cast<int>(gen() % 65535);
      if (line == Lines / 2) item = 70000, e.operation = JournalCount;
      if (line == Lines - 50) item = 70001, e.operation = JournalCount;
      e.logName = LogNameOf(item);
      e.description = "Envelopes, brown, C4, box of " + std::to_string(item);
      e.before = static_cast<int>(gen() % 500);
      e.after = *e.before + 5;
      e.remark = e.operation == JournalCount ? "Count 37 shelf B" : "Delivery 4711";
      bytes += FormatJournalLine(e) + "\r\n";
    }
    const std::string p = folder.file("QUELBX.JNL");
    test::WriteBytes(p, bytes);
    return p;
  }();
  return path;
}

void BM_LastCount(benchmark::State& state) {
  const std::string& path = JournalOfAMillionLines();
  const std::string item = LogNameOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(LastJournalEntry(path, item, JournalCount));
  const bool found = LastJournalEntry(path, item, JournalCount).has_value();
  state.SetLabel(state.range(0) == 70001   ? "counted at the end"
                 : state.range(0) == 70000 ? "counted half way"
                                           : (found ? "found?" : "never counted"));
}
BENCHMARK(BM_LastCount)->Arg(70001)->Arg(70000)->Arg(70002)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
