// The reorder list beside the item picker, on one register of 65,535 items that all have levels:
// the time from the command to the first screen that shows the picker (F9's list, the picker
// every command opens) or the reorder list's window. Both run through the real program
// (StockApp on the headless driver): the command goes in, the program reads the register and
// QUELBX.ITM under the shared lock, builds what it shows and draws it; the clock stops when the
// screen has been presented. The terminal's own output, the same screenful for both, is left
// out. The argument is the share of items at or below their minimum, in percent: the reorder
// list has that many rows, while the picker marks as many.
//
//   build/bench/reorder_list_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/stock_app.h"
#include "stock/item_levels.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"
#include "support/temp_folder.h"
#include "tui/drivers/headless_driver.h"

namespace {

using namespace qb;

constexpr int Items = 65535;

const char* const Words[] = {"Pen",    "Pencil", "Paper",  "Eraser", "Stapler", "Ruler",
                             "Folder", "Marker", "Binder", "Clip",   "Tape",    "Envelope",
                             "blue",   "red",    "A4",     "A5",     "box of",  "large"};

std::string LogNameOf(int i) {
  std::string name = "00000000.LOG";
  for (int d = 7; d >= 0; --d, i /= 36) name[d] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i % 36];
  return name;
}

// A data folder of 65,535 items, every one with a minimum, an order-up-to and a place, `lowPercent`
// of them at or below their minimum; one folder per share, kept until exit.
std::string FolderOf(int lowPercent) {
  static std::map<int, test::TempFolder> folders;
  const auto [it, fresh] = folders.try_emplace(lowPercent, "qb_reorder_bench");
  const std::string dir = it->second.path().string() + "/";
  if (!fresh) return dir;
  std::mt19937 gen(static_cast<unsigned>(lowPercent));
  std::vector<StockRecord> records;
  std::string levels = "log name\tminimum\torder up to\twhere kept\r\n";
  for (int i = 0; i < Items; ++i) {
    std::string description;
    for (int w = 0, words = 2 + static_cast<int>(gen() % 4); w < words; ++w) {
      if (w) description += ' ';
      description += Words[gen() % std::size(Words)];
    }
    const int minimum = 10 + static_cast<int>(gen() % 90);
    const bool low = static_cast<int>(gen() % 100) < lowPercent;
    const int quantity = low ? minimum - static_cast<int>(gen() % 10) : minimum + 1 + gen() % 500;
    records.push_back(
        test::MakeRecord(LogNameOf(i), description, static_cast<std::int16_t>(quantity)));
    levels += LogNameOf(i) + "\t" + std::to_string(minimum) + "\t" + std::to_string(minimum * 3) +
              "\tShelf " + std::to_string(gen() % 40) + "\r\n";
  }
  test::WriteBytes(dir + std::string(StockFileName), test::RegisterBytes(records));
  test::WriteBytes(dir + std::string(LevelsFileName), levels);
  return dir;
}

// Starts the program on the folder, gives it `command` and times it to the screen that follows;
// then closes what it opened (Esc for the picker, Alt+F3 for the window) and quits.
void TimeCommand(benchmark::State& state, tui::Command command, tui::KeyCode close) {
  const std::string dir = FolderOf(static_cast<int>(state.range(0)));
  std::string shown;
  for (auto _ : state) {
    tui::HeadlessDriver driver(80, 25);
    StockApp app(driver, dir);
    std::chrono::steady_clock::time_point start, end;
    driver.then([&] { start = std::chrono::steady_clock::now(); });
    driver.push(tui::command(command));
    driver.then([&] {
      end = std::chrono::steady_clock::now();
      shown = driver.screen().toText();
    });
    driver.push(tui::keyDown(close));
    driver.push(tui::keyDown(tui::kbAltX));
    app.run();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  // The screen's third row tells what appeared (the window's title, the picker's frame).
  const std::size_t row = shown.find('\n', shown.find('\n') + 1);
  state.SetLabel(shown.substr(row + 1, shown.find('\n', row + 1) - row - 1));
}

void BM_ItemPickerAppears(benchmark::State& state) {
  TimeCommand(state, cmViewItems, tui::kbEsc);
}

void BM_ReorderListAppears(benchmark::State& state) {
  TimeCommand(state, cmReorderList, tui::kbAltF3);
}

BENCHMARK(BM_ItemPickerAppears)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReorderListAppears)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
