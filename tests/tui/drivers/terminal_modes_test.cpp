/*
 * Checks the control strings for taking over a terminal and giving it back: terminalModes builds
 * an on and an off string from a terminal description and a palette string that may be empty. The
 * off string resets the attributes first and later undoes the modes in reverse order.
 */
#include "tui/drivers/terminal_modes.h"

#include <gtest/gtest.h>

namespace tui {
namespace {

TerminalDescription Xterm() {
  TerminalDescription d;
  d.enterAltScreen = "<smcup>";
  d.exitAltScreen = "<rmcup>";
  d.normalCursor = "<cnorm>";
  d.resetColors = "<oc>";
  d.clear = "<clear>";
  return d;
}

TEST(TerminalModes, OnInOrderOffInTheReverseOrder) {
  TerminalModes m = terminalModes(Xterm(), "");
  EXPECT_EQ(m.on,
            "\x1b[?1000h\x1b[?1002h\x1b[?1006h"  // mouse reporting
            "\x1b[?2004h"                        // bracketed paste
            "\x1b[?1036h"                        // meta sends escape
            "<smcup>");
  // Xterm() fills in resetColors, but with no palette sent its <oc> stays out.
  EXPECT_EQ(m.off,
            "\x1b[0m<cnorm>"
            "<rmcup>"
            "\x1b[?1036l"
            "\x1b[?2004l"
            "\x1b[?1006l\x1b[?1002l\x1b[?1000l");
}

TEST(TerminalModes, ColoursSetAtStartArePutBackFirst) {
  TerminalModes m = terminalModes(Xterm(), "<palette>");
  EXPECT_EQ(m.on.substr(m.on.size() - 16), "<smcup><palette>");
  EXPECT_EQ(m.off.substr(0, 22), "\x1b[0m<cnorm><oc><rmcup>");
}

TEST(TerminalModes, WithoutAnAlternateScreenTheEndClearsTheScreen) {
  TerminalDescription d;  // vt100, vt220, the Linux console
  d.clear = "\x1b[H\x1b[J";
  d.enableLineDrawing = "<enacs>";
  d.exitLineDrawing = "<rmacs>";
  TerminalModes m = terminalModes(d, "");
  EXPECT_EQ(m.on.substr(m.on.size() - 15), "\x1b[?1036h<enacs>");
  EXPECT_EQ(m.off.substr(0, 11), "\x1b[0m<rmacs>");
  EXPECT_EQ(m.off.substr(m.off.size() - 6), "\x1b[H\x1b[J");
  d.clear.clear();
  // The fallback has 7 characters, one more than the clear string that ended m.off, so the old
  // offset, size - 6, is exactly where it starts.
  EXPECT_EQ(terminalModes(d, "").off.substr(m.off.size() - 6), "\x1b[H\x1b[2J");
}

TEST(TerminalModes, PaddingMarksAreNotSent) {
  EXPECT_EQ(withoutPadding("\x1b[H\x1b[J$<50>"), "\x1b[H\x1b[J");
  EXPECT_EQ(withoutPadding("\x1b[?5h$<100/>\x1b[?5l"), "\x1b[?5h\x1b[?5l");
  // A mark without its closing > stays as text.
  EXPECT_EQ(withoutPadding("$5 and $<unclosed"), "$5 and $<unclosed");
}

}  // namespace
}  // namespace tui
