// The item picker's filter on 65,535 items: each key typed into the filter line of the real
// dialog, from the filter text before it to the one after it (the list narrowed, its focus kept,
// the count set), and the folding of every description that the dialog does when it opens.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "dialogs/item_picker.h"
#include "stock/item_list.h"
#include "tui/input/event.h"
#include "tui/views/input_line.h"

namespace {

using namespace qb;

const char* const Words[] = {"Pen",    "Pencil", "Paper",  "Eraser", "Stapler", "Ruler",
                             "Folder", "Marker", "Binder", "Clip",   "Tape",    "Envelope",
                             "blue",   "red",    "A4",     "A5",     "box of",  "B\x9ARO"};

// 65,535 list lines with descriptions of a few words.
const ItemList& Items() {
  static const ItemList list = [] {
    ItemList l;
    std::mt19937 gen(65535);
    for (std::uint32_t n = 1; n <= 65535; ++n) {
      std::string description;
      for (int w = 0, words = 2 + static_cast<int>(gen() % 4); w < words; ++w) {
        if (w) description += ' ';
        description += Words[gen() % std::size(Words)];
      }
      l.add(ItemListLine(description, static_cast<std::int16_t>(gen() % 2000), n));
    }
    l.sort();
    return l;
  }();
  return list;
}

// What is typed, one key at a time: the benchmark's argument is the key's place in it.
constexpr std::string_view Typed = "blue pen b\x81ro";

// The picker with its filter line focused and holding the first `keys` characters of Typed.
void TypeInto(ItemPickerDialog& picker, std::size_t keys) {
  tui::Event alt = tui::keyDown(tui::altKey('l'));
  picker.handleEvent(alt);
  for (std::size_t i = 0; i < keys; ++i) {
    tui::Event e = tui::charDown(static_cast<std::uint8_t>(Typed[i]));
    picker.handleEvent(e);
  }
}

void BM_FilterKey(benchmark::State& state) {
  const auto key = static_cast<std::size_t>(state.range(0));
  ItemPickerDialog picker(Items());
  for (auto _ : state) {
    state.PauseTiming();
    // Back to the text before the key (Backspaces narrow too, so they stay out of the time).
    while (!picker.filterLine().data().empty()) {
      tui::Event back = tui::keyDown(tui::kbBack);
      picker.handleEvent(back);
    }
    TypeInto(picker, key - 1);
    state.ResumeTiming();
    tui::Event e = tui::charDown(static_cast<std::uint8_t>(Typed[key - 1]));
    picker.handleEvent(e);
  }
  std::string label(Typed.substr(0, key));
  label += ": ";
  label += std::to_string(picker.listBox().itemCount());
  label += " shown";
  state.SetLabel(label);
}

// What the picker adds to its opening for the filter: every description folded once.
void BM_FoldDescriptions(benchmark::State& state) {
  for (auto _ : state) {
    ItemFilter filter(Items());
    benchmark::DoNotOptimize(&filter);
  }
}

BENCHMARK(BM_FoldDescriptions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterKey)
    ->DenseRange(1, static_cast<int>(Typed.size()))
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
