// Windows and dialogs when the screen changes size, and zooming on a desktop smaller than a
// window: nothing is cut, stretched or left off screen.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"
#include "tui/views/window.h"

namespace tui {
namespace {

// The In dialog's shape: 75 x 13, centred, with its buttons at the bottom.
std::unique_ptr<Dialog> MovementLikeDialog(Button** ok) {
  auto d = std::make_unique<Dialog>(Rect{0, 0, 75, 13}, "In");
  d->options |= ofCentered;
  *ok = d->insert(std::make_unique<Button>(Rect{50, 10, 60, 12}, "O~K~", cmOK, bfDefault));
  d->insert(std::make_unique<Button>(Rect{61, 10, 71, 12}, "Cancel", cmCancel, bfNormal));
  return d;
}

TEST(DialogOnResize, KeepsItsSizeMovesToStayOnScreenAndComesBackCentred) {
  HeadlessDriver driver{80, 25};
  Application app{driver};
  Button* ok = nullptr;
  std::vector<Rect> seen;
  std::vector<Rect> okSeen;
  auto note = [&](Dialog* d) {
    return [&, d] {
      seen.push_back(d->bounds());
      okSeen.push_back(ok->bounds());
    };
  };
  auto dialog = MovementLikeDialog(&ok);
  Dialog* d = dialog.get();
  driver.then(note(d));
  driver.resizeTo(60, 15).then(note(d));   // desktop 60 x 13: too narrow
  driver.resizeTo(100, 30).then(note(d));  // larger than at the start
  driver.resizeTo(80, 25).then(note(d));
  driver.resizeTo(76, 25).then(note(d));  // still fits: stays whole
  driver.push(keyDown(kbEsc));
  EXPECT_EQ(app.executeDialog(std::move(dialog)), cmCancel);
  const std::vector<Rect> expected = {
      {2, 5, 77, 18},   // centred on the desktop of 80 x 23
      {0, 0, 75, 13},   // 60 x 12: the top left corner first; nothing cut or stretched
      {12, 7, 87, 20},  // back whole, centred on 100 x 28
      {2, 5, 77, 18},  {0, 4, 75, 17},  // still centred, on 76 x 22: the size notice takes a row
  };
  EXPECT_EQ(seen, expected);
  for (const Rect& r : okSeen) EXPECT_EQ(r, (Rect{50, 10, 60, 12})) << "the buttons stay";
}

TEST(DialogOnResize, OpenedOnAScreenTooSmallItShowsItsTopLeftAndIsCentredLater) {
  HeadlessDriver driver{60, 15};  // a desktop of 60 x 12, with the size notice
  Application app{driver};
  Button* ok = nullptr;
  auto dialog = MovementLikeDialog(&ok);
  Dialog* d = dialog.get();
  std::vector<Rect> seen;
  driver.then([&] { seen.push_back(d->bounds()); });
  driver.resizeTo(80, 25).then([&] { seen.push_back(d->bounds()); });
  driver.push(keyDown(kbEsc));
  EXPECT_EQ(app.executeDialog(std::move(dialog)), cmCancel);
  const std::vector<Rect> expected = {{0, 0, 75, 13}, {2, 5, 77, 18}};
  EXPECT_EQ(seen, expected);
}

TEST(DialogOnResize, AStormOfResizesLeavesItWholeAndCentred) {
  HeadlessDriver driver{80, 25};
  Application app{driver};
  Button* ok = nullptr;
  auto dialog = MovementLikeDialog(&ok);
  Dialog* d = dialog.get();
  std::mt19937 random(9);
  for (int i = 0; i < 50; ++i)
    driver.resizeTo(10 + static_cast<int>(random() % 120), 3 + static_cast<int>(random() % 50));
  driver.resizeTo(80, 25);
  Rect after;
  driver.then([&] { after = d->bounds(); });
  driver.push(keyDown(kbEsc));
  app.executeDialog(std::move(dialog));
  EXPECT_EQ(after, (Rect{2, 5, 77, 18}));
}

struct WindowOnResize : ::testing::Test {
  HeadlessDriver driver{80, 25};
  Application app{driver};
  Window* insertWindow(Rect r) {
    auto w = std::make_unique<Window>(r, "LOG", 0);
    return app.desktop()->insertWindow(std::move(w));
  }
  void resize(int w, int h) {
    driver.resizeTo(w, h);
    Event e;
    driver.then([] {}).push(command(0));  // the loop follows the size, then reads this
    app.getEvent(e);
  }
};

TEST_F(WindowOnResize, AWindowKeepsItsSizeAndAZoomedOneFollowsTheDesktop) {
  Window* plain = insertWindow({4, 4, 76, 19});  // 72 x 15
  Window* zoomed = insertWindow({0, 0, 30, 10});
  zoomed->zoom();
  ASSERT_EQ(zoomed->bounds(), (Rect{0, 0, 80, 23}));
  resize(60, 15);  // a desktop of 60 x 12, with the size notice above the status line
  EXPECT_EQ(plain->bounds(), (Rect{0, 0, 72, 15})) << "kept its size, moved inside";
  EXPECT_EQ(zoomed->bounds(), (Rect{0, 0, 60, 12}));
  resize(80, 25);
  EXPECT_EQ(plain->bounds(), (Rect{0, 0, 72, 15})) << "not zoomed by a shrink and grow";
  EXPECT_FALSE(plain->zoomed());
  EXPECT_EQ(zoomed->bounds(), (Rect{0, 0, 80, 23}));
  zoomed->zoom();
  EXPECT_EQ(zoomed->bounds(), (Rect{0, 0, 30, 10})) << "unzoomed to its own rectangle";
}

TEST_F(WindowOnResize, ZoomOnADesktopSmallerThanTheWindowKeepsItWholeOnScreen) {
  resize(50, 12);  // a desktop of 50 x 9, with the size notice above the status line
  auto w = std::make_unique<Window>(Rect{0, 0, 72, 15}, "LOG", 0);
  w->options |= ofCentered;
  Window* log = app.desktop()->insertWindow(std::move(w));
  // Centred, as View Log inserts it, but with its top left corner (frame, title, close icon)
  // in sight.
  ASSERT_EQ(log->bounds(), (Rect{0, 0, 72, 15}));
  const Rect desktop{0, 0, 50, 9};
  for (int press = 1; press <= 4; ++press) {
    Event e = command(cmZoom, log);
    log->handleEvent(e);
    EXPECT_TRUE(desktop.contains(log->bounds().a)) << "press " << press << " " << log->bounds();
    EXPECT_EQ(log->bounds().intersect(desktop), log->bounds()) << "press " << press;
  }
  // Once the screen is large enough, the window has its own size back.
  resize(80, 25);
  EXPECT_EQ(log->bounds(), (Rect{0, 0, 80, 23}));
  Event e = command(cmZoom, log);
  log->handleEvent(e);
  EXPECT_EQ(log->bounds(), (Rect{0, 0, 72, 15}));
}

}  // namespace
}  // namespace tui
