// Mouse tracking ends at a key press: a press whose release never comes (the button let go
// outside the terminal, say) must not leave a control waiting and swallowing every key. The key
// is handled afterwards as if no button had been held, and a button is not pressed by it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/recording_app.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/button.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"
#include "tui/views/input_line.h"
#include "tui/views/list_box.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/status_line.h"
#include "tui/views/window.h"

namespace tui {
namespace {

struct Scene {
  Scene() {
    app.setStatusLine(std::make_unique<StatusLine>(
        Rect{0, 24, 80, 25},
        std::vector<StatusDef>{{0, 0xFFFF, {{"~Alt+X~ Exit", kbAltX, cmQuit}}}}));
    window = app.desktop()->insert(std::make_unique<Window>(Rect{40, 2, 70, 12}, "w", 0));
    dialog = app.desktop()->insert(std::make_unique<Dialog>(Rect{0, 0, 38, 14}, "d"));
    bar = dialog->insert(std::make_unique<ScrollBar>(Rect{30, 2, 31, 8}));
    bar->setParams(0, 0, 50, 5, 1);
    list = dialog->insert(std::make_unique<ListBox>(Rect{2, 2, 30, 8}, 1, bar));
    list->setList(&items);
    line = dialog->insert(std::make_unique<InputLine>(Rect{2, 9, 30, 10}, 80));
    button = dialog->insert(std::make_unique<Button>(Rect{2, 11, 12, 13}, "~O~K", cmOK, bfNormal));
  }
  HeadlessDriver driver{80, 25};
  RecordingApp app{driver};
  std::vector<std::string> items = {"one", "two", "three", "four", "five", "six", "seven"};
  Window* window = nullptr;
  Dialog* dialog = nullptr;
  ScrollBar* bar = nullptr;
  ListBox* list = nullptr;
  InputLine* line = nullptr;
  Button* button = nullptr;
};

TEST(MouseTracking, AKeyEndsItAndIsHandledAfterwards) {
  // Screen cells inside each control (the desktop starts on row 1).
  const struct {
    const char* control;
    std::function<View*(Scene&)> view;
    Point press;
  } cases[] = {
      {"list box", [](Scene& s) { return s.list; }, {5, 4}},
      {"scroll bar thumb", [](Scene& s) { return s.bar; }, {30, 4}},
      {"input line", [](Scene& s) { return s.line; }, {5, 10}},
      {"button", [](Scene& s) { return s.button; }, {5, 12}},
      {"window title", [](Scene& s) { return s.window; }, {50, 3}},
      {"window corner", [](Scene& s) { return s.window; }, {69, 12}},
      {"status line", [](Scene& s) { return s.app.statusLine(); }, {3, 24}},
  };
  for (const auto& c : cases) {
    Scene s;
    // Moves, then a key, and never a release.
    s.driver.push({mouseMove(c.press.x, c.press.y + 1), keyDown(kbAltX)});
    Event down = mouseDown(c.press.x, c.press.y);
    c.view(s)->handleEvent(down);
    Event next;
    if (!s.app.getEvent(next)) {
      ADD_FAILURE() << c.control << ": the key was swallowed";
      continue;
    }
    EXPECT_TRUE(next.isKey() && next.key == kbAltX) << c.control << ": " << next;
    EXPECT_TRUE(s.app.commands.empty()) << c.control << ": nothing was pressed";
  }
}

TEST(MouseTracking, AReleaseStillEndsItAsBefore) {
  Scene s;
  s.driver.push({mouseMove(5, 12), mouseUp(5, 12)});
  Event down = mouseDown(5, 12);
  s.button->handleEvent(down);
  Event next;
  ASSERT_TRUE(s.app.getEvent(next));
  EXPECT_TRUE(next.isCommand(cmOK)) << next;
}

}  // namespace
}  // namespace tui
