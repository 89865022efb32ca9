// Buttons: the face for each state, and a hot letter that shows whether or not the button has
// the focus.

#include "tui/views/button.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/identity_palette.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"

namespace tui {
namespace {

// Gray dialog block from 32: button default 11 = 42, focused 12 = 43,
// disabled 13 = 44, shortcut 14 = 45.
constexpr Attr kDefault = 42, kFocused = 43, kDisabled = 44, kShortcut = 45;

TEST(Button, HotLetterKeepsItsColourOnEveryFaceButADisabledOne) {
  HeadlessDriver driver{80, 25};
  Application app{driver};
  app.setAppPalette(identityPalette());
  auto* dlg = app.desktop()->insert(std::make_unique<Dialog>(Rect{0, 0, 40, 8}, "About"));
  // Screen row 1 + 2 = 3. "O~K~" centred on a face of 9: O at column 3 + 3, K after it.
  auto* ok = dlg->insert(std::make_unique<Button>(Rect{3, 2, 13, 4}, "O~K~", cmOK, bfDefault));
  auto* no = dlg->insert(std::make_unique<Button>(Rect{15, 2, 25, 4}, "~N~o", cmNo, bfNormal));
  struct Expect {
    const char* state;
    Attr face, hot;
  };
  auto check = [&](int x, const Expect& e) {
    app.drawScreen();
    const CellBuffer& s = driver.screen();
    EXPECT_EQ(s.at(x, 3).attr, e.face) << e.state;
    EXPECT_EQ(s.at(x + 1, 3).attr, e.hot) << e.state;
  };
  ASSERT_TRUE(ok->focused());
  check(6, {"focused OK: the K shows", kFocused, kShortcut});
  EXPECT_EQ(driver.screen().at(7, 3).ch, 'K');
  no->select();
  check(6, {"default OK", kDefault, kShortcut});
  EXPECT_EQ(driver.screen().at(18, 3).attr, kShortcut) << "focused No: the N shows";
  ok->setState(sfDisabled, true);
  check(6, {"disabled OK", kDisabled, kDisabled});
}

}  // namespace
}  // namespace tui
