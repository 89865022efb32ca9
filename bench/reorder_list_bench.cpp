// The reorder list beside the item picker, on one register of 65,535 items that all have levels:
// the time from the command to the first screen that shows the picker (F9's list, the picker
// every command opens) or the reorder list's window. Both run the program's own flows from its
// command table on the headless driver, as the program dispatches them: the command goes in, the
// flow reads the register and QUELBX.ITM under the shared lock, builds what it shows and the
// screen is drawn; the clock stops when the screen has been presented. The program's start (its
// look over the whole register for an interrupted removal) stays out of the time, as does the
// terminal's own output, the same screenful for both. The argument is the share of items at or
// below their minimum, in percent: the reorder list has that many rows, while the picker marks as
// many.
//
// On a shared machine the repetitions are interleaved, so that both meet the same load:
//
//   build/bench/reorder_list_bench --benchmark_repetitions=12
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//   (one command line)

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/command_bars.h"
#include "app/command_table.h"
#include "stock/item_levels.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"
#include "support/temp_folder.h"
#include "sys/program_dir.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"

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

// The program's dispatch of its commands to their flows, without its start.
class Desk : public tui::Application {
 public:
  using Application::Application;
  void handleEvent(tui::Event& e) override {
    Application::handleEvent(e);
    if (e.type != tui::EventType::Command) return;
    if (const Flow flow = FlowOf(CommandTable(), e.command)) {
      flow(*this);
      e.clear();
    }
  }
};

// Gives the program `command` on the folder of the benchmark's share and times it to the screen
// that follows; then closes what it opened (Esc for the picker, Alt+F3 for the window), and the
// driver's script ends the program.
void TimeCommand(benchmark::State& state, tui::Command command, tui::KeyCode close) {
  ProgramDir = FolderOf(static_cast<int>(state.range(0)));
  StockFile.openOrCreate(ProgramDir + std::string(StockFileName));
  std::string shown;
  for (auto _ : state) {
    tui::HeadlessDriver driver(80, 25);
    Desk app(driver);
    std::chrono::steady_clock::time_point start, end;
    driver.then([&] { start = std::chrono::steady_clock::now(); });
    driver.push(tui::command(command));
    driver.then([&] {
      end = std::chrono::steady_clock::now();
      shown = driver.screen().toText();
    });
    driver.push(tui::keyDown(close));
    app.run();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  // What appeared, by its title.
  const bool list = shown.find("Reorder List") != std::string::npos;
  const bool picker = shown.find("Stationery List") != std::string::npos;
  state.SetLabel(list ? "Reorder List shown" : picker ? "Stationery List shown" : "nothing shown");
}

void BM_ItemPickerAppears(benchmark::State& state) {
  TimeCommand(state, cmViewItems, tui::kbEsc);
}

void BM_ReorderListAppears(benchmark::State& state) {
  TimeCommand(state, cmReorderList, tui::kbAltF3);
}

BENCHMARK(BM_ItemPickerAppears)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReorderListAppears)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
