// Buttons: the face for each state, and a hot letter that shows whether or not the button has
// the focus.

#include "tui/views/button.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/identity_palette.h"
#include "support/screen_compare.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"
#include "tui/views/message_box.h"

namespace tui {
namespace {

// Gray dialog block from 32: button default 11 = 42, focused 12 = 43,
// disabled 13 = 44, shortcut 14 = 45, shortcut on the focused face 32 = 63.
constexpr Attr kDefault = 42, kFocused = 43, kDisabled = 44, kShortcut = 45;
constexpr int kFocusedShortcutEntry = 63;

// The hot letter on each face, for the entry 63 that palettes have: one of the focused face's
// background, one of another colour (the identity palette: 63 is $3F, cyan where the face
// 43 = $2B is green), an entry holding 0 and a palette that ends before the dialogs.
TEST(Button, HotLetterIsALetterOnEveryFaceButADisabledOne) {
  struct Case {
    const char* palette;
    int size;  // entries of the palette
    Attr entry63;
    Attr focusedFace, focusedHot, defaultFace, defaultHot;
  };
  const Case cases[] = {
      // Its own colour on the focused face.
      {"entry 63 on the focused face", 127, 0x2E, kFocused, 0x2E, kDefault, kShortcut},
      // A palette of the older layout: the face with its brightness turned over, so that
      // the letter never stands in a cell of another background.
      {"entry 63 of another background", 127, 0x3F, kFocused, kFocused ^ 0x08, kDefault, kShortcut},
      {"entry 63 holding 0", 127, 0x00, kFocused, kFocused ^ 0x08, kDefault, kShortcut},
      {"a palette of 40 entries", 40, 0x2E, kErrorAttr, kErrorAttr, kErrorAttr, kErrorAttr},
  };
  for (const Case& k : cases) {
    HeadlessDriver driver{80, 25};
    Application app{driver};
    std::string palette = identityPalette().substr(0, static_cast<std::size_t>(k.size));
    if (k.size >= kFocusedShortcutEntry)
      palette[kFocusedShortcutEntry - 1] = static_cast<char>(k.entry63);
    app.setAppPalette(palette);
    auto* dlg = app.desktop()->insert(std::make_unique<Dialog>(Rect{0, 0, 40, 8}, "About"));
    // Screen row 1 + 2 = 3. "O~K~" centred on a face of 9: O at column 3 + 3, K after it.
    auto* ok = dlg->insert(std::make_unique<Button>(Rect{3, 2, 13, 4}, "O~K~", cmOK, bfDefault));
    auto* no = dlg->insert(std::make_unique<Button>(Rect{15, 2, 25, 4}, "~N~o", cmNo, bfNormal));
    auto check = [&](const char* state, Attr face, Attr hot) {
      app.drawScreen();
      const CellBuffer& s = driver.screen();
      EXPECT_EQ(s.at(6, 3).attr, face) << k.palette << ": " << state;
      EXPECT_EQ(s.at(7, 3).ch, 'K') << k.palette << ": " << state;
      EXPECT_EQ(s.at(7, 3).attr, hot) << k.palette << ": " << state;
    };
    ASSERT_TRUE(ok->focused());
    check("focused OK", k.focusedFace, k.focusedHot);
    no->select();
    check("default OK", k.defaultFace, k.defaultHot);
    EXPECT_EQ(driver.screen().at(18, 3).attr, k.focusedHot) << k.palette << ": focused No";
    ok->setState(sfDisabled, true);
    check("disabled OK", k.size >= kFocusedShortcutEntry ? kDisabled : kErrorAttr,
          k.size >= kFocusedShortcutEntry ? kDisabled : kErrorAttr);
  }
}

// In the standard colours, as the Confirm box shows them: the focused Yes is white on blue
// with its hot letter yellow on that blue (a letter, not a block of the other buttons' cyan),
// No is black on cyan with a red hot letter, and the shadows are drawn in the dialog's gray.
TEST(Button, TheFocusedButtonsHotLetterIsALetterOnItsFaceInTheStandardColours) {
  HeadlessDriver d{80, 25};
  Application app{d};
  d.then([&] {
    expectScreen(d, Rect{21, 14, 59, 16}, R"(
        ►  Yes  ◄▄     No    ▄
         ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀
)");
    expectAttrs(d, Rect{21, 14, 59, 16}, R"(
bbbbbbbbfffyfffffbbbnnnrnnnnnbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
)",
                {{'b', 0x70}, {'f', 0x1F}, {'y', 0x1E}, {'n', 0x30}, {'r', 0x34}});
  });
  d.push(keyDown(kbEsc));
  EXPECT_EQ(messageBox(app, "Remove the item?", MessageKind::Confirm), cmCancel);
}

}  // namespace
}  // namespace tui
