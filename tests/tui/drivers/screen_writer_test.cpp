#include "tui/drivers/screen_writer.h"

#include <gtest/gtest.h>

namespace tui {
namespace {

ScreenProfile Utf8Profile(ColorMode colors = ColorMode::Ansi16) {
  ScreenProfile p;
  p.colors = colors;
  p.utf8 = true;
  return p;
}

// A profile as a terminal with the VT100 line-drawing set and a locale that is not UTF-8
// gives it.
ScreenProfile PlainProfile(ColorMode colors) {
  ScreenProfile p;
  p.colors = colors;
  p.utf8 = false;
  p.enterLineDrawing = "\x0e";
  p.exitLineDrawing = "\x0f";
  p.lineDrawing = parseLineDrawingPairs("aaffggjjkkllmmnnqqttuuvvwwxx~~");
  p.clear = "<clear>";
  return p;
}

TEST(ScreenWriter, FirstFrameClearsAndWritesEveryCellThenOnlyChanges) {
  ScreenWriter w(Utf8Profile());
  CellBuffer b(3, 2, {'a', 0x1F});
  std::string first = w.update(b);
  EXPECT_EQ(first,
            "\x1b[0m\x1b[H\x1b[2J"
            "\x1b[1;1H\x1b[0;97;44maaa"
            "\x1b[2;1Haaa");
  EXPECT_EQ(w.update(b), "");  // nothing changed, nothing sent

  b.set(1, 0, {'b', 0x1F});
  b.set(2, 1, {'c', 0x4E});
  EXPECT_EQ(w.update(b), "\x1b[1;2Hb\x1b[2;3H\x1b[0;93;41mc");

  w.invalidate();
  EXPECT_EQ(w.update(b).substr(0, 11), "\x1b[0m\x1b[H\x1b[2J");
}

TEST(ScreenWriter, GlyphsGoOutAsUtf8) {
  ScreenWriter w(Utf8Profile());
  CellBuffer b(4, 1, {' ', 0x07});
  b.set(0, 0, {0xC9, 0x07});  // ╔
  b.set(1, 0, {0xDF, 0x07});  // ▀
  b.set(2, 0, {0x1B, 0x07});  // the ESC byte is the picture of an arrow, never a control
  b.set(3, 0, {0x81, 0x07});  // ü
  EXPECT_EQ(w.update(b), "\x1b[0m\x1b[H\x1b[2J\x1b[1;1H\x1b[0;37;40m╔▀←ü");
}

TEST(ScreenWriter, WithoutUtf8BoxLinesUseTheLineDrawingSetAndBlocksBecomeColouredBlanks) {
  ScreenWriter w(PlainProfile(ColorMode::Ansi16));
  CellBuffer b(6, 1, {' ', 0x70});
  b.set(0, 0, {0xB3, 0x70});  // │
  b.set(1, 0, {0xC4, 0x70});  // ─
  b.set(2, 0, {0xDB, 0x70});  // █ in black: a black blank
  b.set(3, 0, {0xDB, 0x7F});  // █ in white: a white blank
  b.set(4, 0, {0xFE, 0x1A});  // ■ the close icon in light green on blue
  b.set(5, 0, {0x82, 0x70});  // é
  EXPECT_EQ(w.update(b),
            "\x1b[0m<clear>\x1b[1;1H\x1b[0;30;47m\x0exq"
            "\x1b[0;37;40m\x0f \x1b[0;37;107m \x1b[0;34;102m \x1b[0;30;47me");
}

// A button as it draws itself on a gray dialog: the face, the lower half block beside it
// and the upper half blocks below it, in the shadow colour black on gray. The PC shows a
// shadow half a row high; a whole cell for each half block would make it a slab two rows
// high. With the line-drawing set's scan lines the shadow is a line at the bottom of the
// face's row and at the top of the row below; without them no shadow shows, and the cells
// are the dialog's gray.
TEST(ScreenWriter, WithoutUtf8AButtonShadowIsAThinLineNotASlab) {
  CellBuffer b(6, 2, {' ', 0x70});
  b.set(0, 0, {' ', 0x1F});
  b.set(1, 0, {'O', 0x1F});
  b.set(2, 0, {'K', 0x1E});
  b.set(3, 0, {' ', 0x1F});
  b.set(4, 0, {0xDC, 0x70});                              // ▄
  for (int x = 1; x < 5; ++x) b.set(x, 1, {0xDF, 0x70});  // ▀
  const std::string face = "\x1b[0m<clear>\x1b[1;1H\x1b[0;97;44m O\x1b[0;93;44mK\x1b[0;97;44m ";

  ScreenProfile scanLines = PlainProfile(ColorMode::Ansi16);
  scanLines.lineDrawing = parseLineDrawingPairs("aaffggjjkkllmmnnooqqssttuuvvwwxx~~");
  ScreenWriter withLines(scanLines);
  EXPECT_EQ(withLines.update(b), face + "\x1b[0;30;47m\x0es\x0f \x1b[2;1H \x0eoooo\x0f ");

  ScreenWriter without(PlainProfile(ColorMode::Ansi16));  // no scan lines in its set
  EXPECT_EQ(without.update(b), face + "\x1b[0;30;47m  \x1b[2;1H      ");
}

TEST(ScreenWriter, MonochromeBlocksAreReverseBlanksWhereTheyAreLight) {
  ScreenWriter w(PlainProfile(ColorMode::Monochrome));
  CellBuffer b(2, 1, {' ', 0x07});
  b.set(0, 0, {0xDB, 0x07});  // a light block on black: lit
  b.set(1, 0, {0xDB, 0x70});  // a black block on light gray: dark
  EXPECT_EQ(w.update(b), "\x1b[0m<clear>\x1b[1;1H\x1b[0;7m \x1b[0m ");
}

TEST(ScreenWriter, ClipsToTheTerminalAndSparesTheLastCellWhereItWouldScroll) {
  ScreenProfile p = Utf8Profile();
  p.lastCellSafe = false;
  ScreenWriter w(p);
  CellBuffer b(3, 3, {'x', 0x07});
  std::string out = w.update(b, 2, 2);  // the terminal is smaller than the buffer
  EXPECT_EQ(out, "\x1b[0m\x1b[H\x1b[2J\x1b[1;1H\x1b[0;37;40mxx\x1b[2;1Hx");
  // A new size repaints all.
  EXPECT_EQ(w.update(b, 3, 3).substr(0, 11), "\x1b[0m\x1b[H\x1b[2J");
}

TEST(ScreenWriter, DirectColourSendsThePcValues) {
  ScreenWriter w(Utf8Profile(ColorMode::Direct));
  CellBuffer b(1, 1, {'E', 0x4F});  // the "Error" title's white on red
  EXPECT_EQ(w.update(b), "\x1b[0m\x1b[H\x1b[2J\x1b[1;1H\x1b[0;38;2;255;255;255;48;2;170;0;0mE");
}

}  // namespace
}  // namespace tui
