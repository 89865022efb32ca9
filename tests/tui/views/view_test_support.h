#pragma once
// Test support for the views: a headless 80 x 25 application whose palette entry i holds the
// attribute i, so that a drawn cell's attribute names the palette entry its view's colour chain
// reached; and the group under test, which send() and press() hand their events to.

#include <gtest/gtest.h>

#include "support/identity_palette.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/view.h"

namespace tui {

struct ViewTest : ::testing::Test {
  ViewTest() { app.setAppPalette(identityPalette()); }

  // Hands `e` to `receiver` and returns it as it came back: cleared to Nothing when it was used.
  Event send(Event e) {
    receiver->handleEvent(e);
    return e;
  }
  Event press(KeyCode k) { return send(keyDown(k)); }

  HeadlessDriver driver{80, 25};
  Application app{driver};
  View* receiver = nullptr;  // the dialog or window under test, set by the fixture's SetUp
};

}  // namespace tui
