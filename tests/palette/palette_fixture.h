#pragma once
// Test support for the palette tests: a temporary folder that ProgramDir points at, and a
// headless application with a menu bar, a status line, a blue window and a dialog on the
// desktop, so that every block of the palette shows somewhere on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "stock/stock_file.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/reporter.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"
#include "tui/views/menu_bar.h"
#include "tui/views/standard_palettes.h"
#include "tui/views/status_line.h"
#include "tui/views/window.h"

namespace qb::test {

// 127 distinct attribute bytes, none 0 and none $CF: entry k holds k + 0x10 (with $CF
// skipped), so every cell shows which entry it was drawn from.
inline std::string DistinctPalette(std::size_t length = 127) {
  std::string p;
  for (std::size_t k = 1; k <= length; ++k) {
    unsigned v = 0x10 + static_cast<unsigned>(k);
    if (v >= 0xCF) ++v;
    p += static_cast<char>(v);
  }
  return p;
}

// Draws colour index 6 of its window's block: the scroller text of a blue window (entry 13).
class ScrollerProbe : public tui::View {
 public:
  explicit ScrollerProbe(const tui::Rect& r) : View(r) {}
  void draw(tui::Canvas& c) override { c.fill(extent(), 'x', color(6)); }
};

// A program folder whose reports are kept.
class TempFolderTest : public RegisterTest {
 protected:
  RecordingReporter messages_;
};

// The scene on an 80 x 25 screen: the active blue window at (2,3)-(30,13) with its probe
// inside, a passive dialog at (40,3)-(70,13).
class PaletteScreenTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    using namespace tui;
    app_.setStatusLine(std::make_unique<StatusLine>(
        Rect{0, 24, 80, 25},
        std::vector<StatusDef>{{0, 0xFFFF, {{"~Alt+X~ Exit", kbAltX, cmQuit}}}}));
    app_.setMenuBar(std::make_unique<MenuBar>(
        Rect{0, 0, 80, 1},
        std::vector<MenuItem>{MenuItem::sub("~S~tationery", {MenuItem::item("~A~dd", 1003)})}));
    // The dialog goes in first, so that the window is the active one (double frame).
    app_.desktop()->insert(std::make_unique<Dialog>(Rect{40, 2, 70, 12}, "Box"));
    auto w = std::make_unique<Window>(Rect{2, 2, 30, 12}, "Log", 1);
    w->insert(std::make_unique<ScrollerProbe>(Rect{1, 1, 27, 9}));
    app_.desktop()->insertWindow(std::move(w));
  }

  tui::Attr at(int x, int y) {
    app_.drawScreen();
    return driver_.screen().at(x, y).attr;
  }
  static tui::Attr entry(const std::string& palette, int k) {
    return static_cast<tui::Attr>(palette[k - 1]);
  }

  // A cell of each block, with the palette entry it is drawn from.
  struct Place {
    const char* what;
    int x, y;
    int entry;
  };
  static constexpr Place kDesktop{"desktop", 1, 20, 1};
  static constexpr Place kMenuBar{"menu bar", 70, 0, 2};
  static constexpr Place kStatusLine{"status line", 70, 24, 2};
  static constexpr Place kWindowFrame{"window frame", 2, 6, 9};
  static constexpr Place kWindowText{"window text", 10, 6, 13};
  static constexpr Place kDialogFrame{"dialog frame", 40, 6, 32};
  static constexpr Place kDialogBody{"dialog body", 50, 8, 37};
  static constexpr Place kPlaces[] = {kDesktop,    kMenuBar,     kStatusLine, kWindowFrame,
                                      kWindowText, kDialogFrame, kDialogBody};
  tui::Attr at(const Place& p) { return at(p.x, p.y); }

  tui::HeadlessDriver driver_{80, 25};
  tui::Application app_{driver_};
};

}  // namespace qb::test
