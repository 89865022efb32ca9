// Building the item picker's list and one find keystroke, against the floor of reading the
// register once and sorting the same lines.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "stock/item_list.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"
#include "support/temp_folder.h"

namespace {

using namespace qb;

const char* const Words[] = {"Pen",    "Pencil", "Paper",  "Eraser", "Stapler", "Ruler",
                             "Folder", "Marker", "Binder", "Clip",   "Tape",    "Envelope",
                             "blue",   "red",    "A4",     "A5",     "box of",  "large"};

struct Register {
  std::string path;
  std::vector<std::string> lines;  // the list lines, unsorted
};

// A register of `items` items with descriptions of a few words, in a temp folder kept until exit.
const Register& RegisterOf(int items) {
  static const test::TempFolder folder("qb_bench");
  static std::map<int, Register> made;
  ProgramDir = folder.path().string() + "/";  // the register lock's file goes there too
  auto [it, fresh] = made.try_emplace(items);
  Register& reg = it->second;
  if (!fresh) return reg;
  reg.path = folder.file(std::to_string(items) + ".DAT");
  std::mt19937 gen(items);
  std::vector<StockRecord> records;
  for (int n = 1; n <= items; ++n) {
    std::string description;
    for (int w = 0, words = 2 + static_cast<int>(gen() % 4); w < words; ++w) {
      if (w) description += ' ';
      description += Words[gen() % std::size(Words)];
    }
    const auto quantity = static_cast<std::int16_t>(static_cast<int>(gen() % 2000) - 500);
    records.push_back(test::MakeRecord("ABCDEFGH.LOG", description, quantity));
    reg.lines.push_back(ItemListLine(description, quantity, static_cast<std::uint32_t>(n)));
  }
  test::WriteBytes(reg.path, test::RegisterBytes(records));
  return reg;
}

void BM_BuildItemList(benchmark::State& state) {
  const Register& reg = RegisterOf(static_cast<int>(state.range(0)));
  StockFile.openOrCreate(reg.path);
  for (auto _ : state) {
    auto list = BuildItemList();
    benchmark::DoNotOptimize(list);
  }
  StockFile.close();
}

void BM_FindKeystroke(benchmark::State& state) {
  const Register& reg = RegisterOf(static_cast<int>(state.range(0)));
  StockFile.openOrCreate(reg.path);
  const auto list = BuildItemList();
  StockFile.close();
  const std::string keys[] = {"P", "Pen", "Pencil b", "Stapler red A", "e", "Zz"};
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list->search(keys[k++ % std::size(keys)]));
  }
}

// The floor, part one: reading the whole register once.
void BM_ReadFileOnce(benchmark::State& state) {
  const Register& reg = RegisterOf(static_cast<int>(state.range(0)));
  const std::size_t size = (reg.lines.size() + 1) * RecordSize;
  std::unique_ptr<char[]> buf(new char[size]);
  for (auto _ : state) {
    const int fd = ::open(reg.path.c_str(), O_RDWR);
    benchmark::DoNotOptimize(::read(fd, buf.get(), size));
    ::close(fd);
  }
}

// The floor, part two: std::sort of the same lines.
void BM_SortLines(benchmark::State& state) {
  const Register& reg = RegisterOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> lines = reg.lines;
    state.ResumeTiming();
    std::sort(lines.begin(), lines.end());
    benchmark::DoNotOptimize(lines.data());
  }
}

#define SIZES Arg(1000)->Arg(10000)->Arg(65535)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_BuildItemList)->SIZES;
BENCHMARK(BM_ReadFileOnce)->SIZES;
BENCHMARK(BM_SortLines)->SIZES;
BENCHMARK(BM_FindKeystroke)->Arg(1000)->Arg(10000)->Arg(65535)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
