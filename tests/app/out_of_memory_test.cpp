// A failed allocation in any command: for every command of the command table that has a flow,
// and every allocation it makes, that allocation fails once. The command is abandoned with the
// out-of-memory message, none of its views stays behind, the register stays whole, and the
// program goes on to list the items.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/stock_app.h"
#include "log_views/log_viewer.h"
#include "logs/print_log.h"
#include "support/test_register.h"
#include "tui/drivers/headless_driver.h"
#include "tui/drivers/screen_writer.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"
#include "tui/views/standard_palettes.h"
#include "tui/views/window.h"

namespace {

// The allocation to fail: the nth from arming (0: none); set when it has failed.
std::atomic<long> g_failAt{0};
std::atomic<long> g_allocations{0};
std::atomic<bool> g_failed{false};
// A lasting shortage: every allocation fails while it is on, but those of the out-of-memory
// message itself (g_messageRuns), so that the message can show; counted.
std::atomic<bool> g_short{false};
std::atomic<int> g_messageRuns{0};
std::atomic<long> g_shortFailures{0};

void Arm(long nth) {
  g_allocations = 0;
  g_failed = false;
  g_failAt = nth;
}
void Disarm() {
  g_failAt = 0;
}

}  // namespace

// Every allocation of this test program comes here. Kept out of line, so the compiler does not
// take the free() of the replaced delete for a mismatch with the new expressions it sees.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (g_short && g_messageRuns == 0) {
    ++g_shortFailures;
    throw std::bad_alloc();
  }
  if (g_failAt > 0 && ++g_allocations == g_failAt) {
    g_failed = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size > 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
  return ::operator new(size);
}
// The forms that do not throw (std::stable_sort's buffer takes one) come here too, so that every
// block freed below was taken by malloc.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return ::operator new(size, std::nothrow);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t /*size*/) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t /*size*/) noexcept {
  std::free(p);
}

namespace qb {
namespace {

using namespace tui;

// Prints nowhere.
class NoPrinter : public Spooler {
 public:
  bool start() override { return true; }
  bool write(std::string_view /*bytes*/, LongWork& /*work*/) override { return true; }
  bool finish(LongWork& /*work*/) override { return true; }
};

class CountingApp : public StockApp {
 public:
  using StockApp::StockApp;
  void outOfMemory() override {
    ++reports;
    ++g_messageRuns;
    try {
      StockApp::outOfMemory();
    } catch (...) {
      --g_messageRuns;
      throw;
    }
    --g_messageRuns;
  }
  int reports = 0;
};

// A command, and what the user types once its flow runs.
struct FlowCase {
  const char* name;
  Command command;
  std::function<void(HeadlessDriver&)> script;
};

class OutOfMemoryTest : public test::RegisterTest {
 protected:
  void SetUp() override { setSpooler(&printer_); }
  void TearDown() override {
    setSpooler(nullptr);
    RegisterTest::TearDown();
  }
  void MakeFolder() {
    MakeRegister({test::MakeRecord("AAAAAAA1.LOG", "Pencil", 10),
                  test::MakeRecord("AAAAAAA2.LOG", "Pen", 4)});
    StockFile.close();
    test::WriteBytes(path("AAAAAAA1.LOG"), "Pencil\r\n\r\nheading\r\n----\r\nline\r\n");
    test::WriteBytes(path("AAAAAAA2.LOG"), "Pen\r\n");
    // Pen is low.
    test::WriteBytes(
        path("QUELBX.ITM"),
        "log name\tminimum\torder up to\twhere kept\r\nAAAAAAA2.LOG\t5\t12\tDrawer\r\n");
    test::WriteBytes(path("QUELBX.PAL"), std::string(standardPalette(PaletteKind::Color)));
    // Each try starts from the same journal: a count reads it, so one grown by the tries before
    // would make more allocations every time.
    std::filesystem::remove(path("QUELBX.JNL"));
    std::filesystem::remove(path("QUELBX.STK"));
  }
  static int Dialogs(const Application& app) {
    int n = 0;
    for (const auto& c : app.desktop()->children()) n += dynamic_cast<Dialog*>(c.get()) != nullptr;
    return n;
  }
  NoPrinter printer_;
};

TEST_F(OutOfMemoryTest, EveryAllocationOfEveryCommandMayFail) {
  const FlowCase flows[] = {
      {"About", cmAbout, [](HeadlessDriver& d) { d.push(keyDown(kbEnter)); }},
      {"Add", cmAddItem,
       [](HeadlessDriver& d) {
         d.type("Ruler").push(keyDown(kbTab)).type("3");
         d.push(keyDown(kbEnter));
       }},
      {"Edit", cmEditItem,
       [](HeadlessDriver& d) { d.push(keyDown(kbEnter)).type("s").push(keyDown(kbEnter)); }},
      {"Remove", cmRemoveItem,
       [](HeadlessDriver& d) { d.push(keyDown(kbEnter)).push(charDown('y')); }},
      {"In", cmStockIn,
       [](HeadlessDriver& d) { d.push(keyDown(kbEnter)).type("5").push(keyDown(kbEnter)); }},
      {"Out", cmStockOut,
       [](HeadlessDriver& d) { d.push(keyDown(kbEnter)).type("2").push(keyDown(kbEnter)); }},
      {"Count", cmCountItem,
       [](HeadlessDriver& d) { d.push(keyDown(kbEnter)).type("7").push(keyDown(kbEnter)); }},
      {"View", cmViewItems, [](HeadlessDriver& d) { d.push(keyDown(kbEsc)); }},
      {"View Log", cmViewLog,
       [](HeadlessDriver& d) { d.push(keyDown(kbEnter)).push(keyDown(kbAltF3)); }},
      {"Print Log", cmPrintLog, [](HeadlessDriver& d) { d.push(keyDown(kbEnter)); }},
      {"Colours", cmChoosePalette, [](HeadlessDriver& d) { d.push(keyDown(kbEsc)); }},
      {"Correct", cmCorrectBooking,
       [](HeadlessDriver& d) {
         d.push(keyDown(kbEnter)).push(keyDown(kbEnter)).push(charDown('y'));
       }},
      {"Keys", cmKeys, [](HeadlessDriver& d) { d.push(keyDown(kbEsc)); }},
      {"Levels", cmItemLevels,
       [](HeadlessDriver& d) {
         d.push(keyDown(kbEnter)).type("3").push(keyDown(kbTab)).type("9");
         d.push(keyDown(kbEnter));
       }},
      {"Reorder List", cmReorderList, [](HeadlessDriver& d) { d.push(keyDown(kbAltF3)); }},
      {"Print Reorder List", cmPrintReorderList, [](HeadlessDriver& /*d*/) {}},
      {"Stocktake", cmStocktake,
       [](HeadlessDriver& d) {
         d.type("7").push(keyDown(kbEnter)).type("9").push(keyDown(kbEnter));
         d.push(keyDown(kbEnter));
       }},
      {"Print Count Sheet", cmPrintCountSheet, [](HeadlessDriver& /*d*/) {}},
      // The order or the period taken as offered, then the window closed.
      {"Stock List", cmStockList,
       [](HeadlessDriver& d) { d.push(keyDown(kbEnter)).push(keyDown(kbAltF3)); }},
      {"Print Stock List", cmPrintStockList, [](HeadlessDriver& d) { d.push(keyDown(kbEnter)); }},
      {"Movements", cmMovements,
       [](HeadlessDriver& d) { d.push(keyDown(kbEnter)).push(keyDown(kbAltF3)); }},
      {"Print Movements", cmPrintMovements, [](HeadlessDriver& d) { d.push(keyDown(kbEnter)); }},
      {"Consumption", cmConsumption,
       [](HeadlessDriver& d) { d.push(keyDown(kbEnter)).push(keyDown(kbAltF3)); }},
      {"Print Consumption", cmPrintConsumption,
       [](HeadlessDriver& d) { d.push(keyDown(kbEnter)); }},
  };
  // Every command with a flow has its case.
  for (const CommandRow& row : CommandTable()) {
    if (row.flow == nullptr) continue;
    EXPECT_TRUE(std::any_of(std::begin(flows), std::end(flows), [&](const FlowCase& f) {
      return f.command == row.command;
    })) << row.item;
  }
  for (const FlowCase& flow : flows) {
    int failures = 0;
    for (long nth = 1;; ++nth) {
      MakeFolder();
      HeadlessDriver driver(80, 25);
      driver.then([nth] { Arm(nth); });
      driver.push(command(flow.command));
      flow.script(driver);
      bool failed = false;
      int leftOver = -1;
      bool listed = false;
      driver.then([&] {
        Disarm();
        failed = g_failed;
      });
      // The message box may still be up (the allocation failed after the command's last key,
      // or took its keys): Esc closes it, and is nothing to the desktop.
      CountingApp* running = nullptr;
      driver.push(keyDown(kbEsc)).then([&] { leftOver = Dialogs(*running); });
      driver.push(command(cmViewItems)).then([&] {
        listed = driver.screen().toText().find("Stationery List") != std::string::npos;
      });
      driver.push(keyDown(kbEsc)).push(command(tui::cmQuit));
      {
        CountingApp app(driver, ProgramDir);
        running = &app;
        app.run();
        Disarm();
        if (!failed) {
          EXPECT_EQ(app.reports, 0) << flow.name;
          break;  // the command made fewer allocations than nth: all of them have failed once
        }
        ++failures;
        EXPECT_EQ(app.reports, 1) << flow.name << ", allocation " << nth;
      }
      EXPECT_EQ(leftOver, 0) << flow.name << ", allocation " << nth << ": no dialog stays";
      EXPECT_TRUE(listed) << flow.name << ", allocation " << nth << ": the program goes on";
      EXPECT_EQ(datBytes().size() % 770, 0u) << flow.name << ", allocation " << nth;
      if (HasFailure()) return;
    }
    EXPECT_GT(failures, 3) << flow.name << " makes allocations that were made to fail";
    std::cout << flow.name << ": " << failures << " allocations failed in turn\n";
  }
}

// Six log windows open, and then memory runs short for good: every allocation outside the
// message fails, so redraws and idle times find none (the windows' logs grow, so their idle
// work needs memory to read the new lines). The shortage is told once, however many redraws
// and idle times meet it; the screen shows no piece of the message box once it is closed;
// the windows can be closed with Alt+F3, and Alt+X ends the program, all while memory is
// still short.
TEST_F(OutOfMemoryTest, ALastingShortageIsToldOnceAndTheWindowsCanStillBeClosed) {
  MakeFolder();
  // The screen of the program with no window: what the desktop must look like at the end.
  CellBuffer empty;
  {
    HeadlessDriver driver(80, 25);
    driver.then([&] { empty = driver.screen(); }).push(command(tui::cmQuit));
    CountingApp app(driver, ProgramDir);
    app.run();
  }

  HeadlessDriver driver(80, 25);
  for (int w = 0; w < 6; ++w) {
    driver.push(command(cmViewLog));
    if (w % 2 == 1) driver.push(keyDown(kbDown));
    driver.push(keyDown(kbEnter));
  }
  CountingApp* running = nullptr;
  int windows = -1;
  auto countWindows = [&] {
    int n = 0;
    for (const auto& c : running->desktop()->children())
      n += dynamic_cast<const tui::Window*>(c.get()) != nullptr;
    return n;
  };
  driver.then([&] {
    windows = countWindows();
    // The logs grow behind the windows' backs; their next look at the files needs memory.
    for (const char* log : {"AAAAAAA1.LOG", "AAAAAAA2.LOG"})
      test::WriteBytes(path(log), test::ReadBytes(path(log)) + "one more line\r\n");
    g_shortFailures = 0;
    g_short = true;
  });
  // Twenty seconds of idle times and redraws, a look at the screen while the message is up.
  std::string whileShort;
  for (int k = 0; k < 40; ++k) {
    driver.idle();
    if (k == 20)
      driver.then([&] {
        g_short = false;
        whileShort = driver.screen().toText();
        g_short = true;
      });
  }
  driver.push(keyDown(kbEnter));  // closes the message
  for (int k = 0; k < 10; ++k) driver.idle();
  int windowsLeft = -1;
  CellBuffer closed;
  long failures = 0;
  for (int w = 0; w < 6; ++w) driver.push(keyDown(kbAltF3)).idle();
  driver.then([&] {
    g_short = false;  // (the test's own copies need memory)
    windowsLeft = countWindows();
    closed = driver.screen();
    failures = g_shortFailures;
    g_short = true;
  });
  driver.push(keyDown(kbAltX));
  bool ended = true;
  driver.then([&] { ended = false; });
  {
    CountingApp app(driver, ProgramDir);
    running = &app;
    app.run();
    g_short = false;
    EXPECT_EQ(app.reports, 1) << "one message for the whole shortage";
  }
  EXPECT_EQ(windows, 6);
  EXPECT_GT(failures, 10) << "the shortage was met again and again";
  EXPECT_NE(whileShort.find("Not enough memory"), std::string::npos) << whileShort;
  // The top window goes on showing what it showed of its log.
  EXPECT_NE(whileShort.find("│heading "), std::string::npos) << whileShort;
  EXPECT_EQ(windowsLeft, 0);
  EXPECT_EQ(closed.toText(), empty.toText());
  EXPECT_EQ(closed.toAttrs(), empty.toAttrs());
  EXPECT_TRUE(ended) << "Alt+X ended the program";
}

// A log window looks at its log, which has grown, and every allocation of that look may fail
// in turn: the window goes on showing the lines it showed (no blank window), the shortage is
// told at most once, and the next look, with memory, shows the new line.
TEST_F(OutOfMemoryTest, AWindowThatCannotReadItsNewLinesKeepsShowingItsOld) {
  const LogViewer::Pacing saved = LogViewer::pacing;
  LogViewer::pacing.check = std::chrono::milliseconds(0);  // a look at every idle time
  int failures = 0;
  for (long nth = 1;; ++nth) {
    MakeFolder();
    HeadlessDriver driver(80, 25);
    std::string shown, after;
    driver.push(command(cmViewLog)).push(keyDown(kbDown)).push(keyDown(kbEnter)).then([&] {
      test::WriteBytes(path("AAAAAAA1.LOG"), test::ReadBytes(path("AAAAAAA1.LOG")) + "added\r\n");
      Arm(nth);
    });
    driver.idle().then([&] {
      Disarm();
      shown = driver.screen().toText();
    });
    driver.push(keyDown(kbEsc));  // closes the message, if one came
    driver.idle().then([&] { after = driver.screen().toText(); });
    driver.push(command(tui::cmQuit));
    bool failed = false;
    {
      CountingApp app(driver, ProgramDir);
      app.run();
      failed = g_failed;
      EXPECT_LE(app.reports, 1) << "allocation " << nth;
    }
    Disarm();
    if (!failed) break;
    ++failures;
    for (const char* line : {"│Pencil ", "│heading ", "│line "})
      EXPECT_NE(shown.find(line), std::string::npos) << "allocation " << nth << ":\n" << shown;
    EXPECT_NE(after.find("║added "), std::string::npos) << "allocation " << nth << ":\n" << after;
    if (HasFailure()) break;
  }
  LogViewer::pacing = saved;
  EXPECT_GT(failures, 3) << "the look at the file made allocations that were made to fail";
  std::cout << "a window's look at its log: " << failures << " allocations failed in turn\n";
}

// The bytes for the terminal: a frame no larger than one written before takes no new memory,
// and a frame that found none counts as not written, so the next one repaints the whole
// screen: no cell the terminal never got is taken for shown (pieces of old boxes left there).
TEST(ScreenWriterMemory, AFrameThatFoundNoMemoryIsRepaintedWhole) {
  tui::ScreenProfile profile;
  profile.clear = "<CLS>";
  tui::ScreenWriter writer(profile);
  tui::CellBuffer screen(20, 4, {'a', 0x1F});
  writer.update(screen, 2, 1);  // a small first frame: room for little

  for (int y = 0; y < 4; ++y) screen.set(5, y, {'b', 0x1F});
  Arm(1);
  EXPECT_THROW(writer.update(screen), std::bad_alloc);
  Disarm();
  const std::string whole = writer.update(screen);
  EXPECT_EQ(whole.rfind("\x1b[0m<CLS>", 0), 0u) << whole;
  EXPECT_EQ(
      std::count(whole.begin(), whole.end(), 'a') + std::count(whole.begin(), whole.end(), 'b'),
      20 * 4);

  // Now that a whole frame was written, the next changes need no memory.
  for (int y = 0; y < 4; ++y) screen.set(7, y, {'c', 0x4E});
  Arm(1);
  const std::string& changes = writer.update(screen);
  Disarm();
  EXPECT_FALSE(g_failed);
  EXPECT_EQ(std::count(changes.begin(), changes.end(), 'c'), 4) << changes;
}

}  // namespace
}  // namespace qb
