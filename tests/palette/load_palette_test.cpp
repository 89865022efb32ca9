/*
 * Loads palette files of many lengths and kinds with LoadPalette() and checks what reaches the
 * application, comparing appPalette() with the file's bytes and single screen cells with the
 * entries they are drawn from. A short, empty or partly zeroed palette still loads and shows the
 * error colour where an entry is lacking. A file that can't be opened, read or closed leaves the
 * palette alone and yields one message.
 */
#include "palette/load_palette.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "palette_fixture.h"
#include "support/faulty_os.h"
#include "sys/os.h"
#include "tui/views/message_box.h"

namespace qb {
namespace {

using test::DistinctPalette;
using test::PaletteScreenTest;
using test::WriteBytes;
using tui::kErrorAttr;

using LoadPaletteTest = PaletteScreenTest;

TEST_F(LoadPaletteTest, FullFileSetsEveryEntryAndTheScreenAtOnce) {
  std::string bytes = DistinctPalette(127);
  WriteBytes(path("FULL.PAL"), bytes);
  ASSERT_TRUE(LoadPalette(app_, path("FULL.PAL")));
  EXPECT_EQ(app_.appPalette(), bytes);
  for (const Place& p : kPlaces) EXPECT_EQ(at(p), entry(bytes, p.entry)) << p.what;
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(LoadPaletteTest, LengthIsTheBytesReadAndNothingBeyondEntry127) {
  struct Case {
    std::size_t fileSize, length;
  };
  for (Case c :
       {Case{0, 0}, {1, 1}, {20, 20}, {126, 126}, {127, 127}, {128, 127}, {255, 127}, {400, 127}}) {
    std::string bytes(c.fileSize, '\0');
    // Values run from 0x20 to 0x79 and start again after 90 bytes, so none is 0 and neighbours
    // differ, which exposes a shifted or padded result.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x20 + i % 90);
    WriteBytes(path("SIZED.PAL"), bytes);
    ASSERT_TRUE(LoadPalette(app_, path("SIZED.PAL"))) << c.fileSize;
    EXPECT_EQ(app_.appPalette(), bytes.substr(0, c.length)) << c.fileSize;
  }
}

TEST_F(LoadPaletteTest, TwentyBytesLeaveDialogsAndMessageBoxesInTheErrorColour) {
  std::string bytes = DistinctPalette(20);
  WriteBytes(path("SHORT.PAL"), bytes);
  ASSERT_TRUE(LoadPalette(app_, path("SHORT.PAL")));
  EXPECT_EQ(app_.appPalette().size(), 20u);
  // These five draw from entries 1, 2, 9 and 13, which 20 bytes cover; the dialog's frame and body
  // need entries 32 and 37, which lie past the end.
  for (const Place& p : {kDesktop, kMenuBar, kStatusLine, kWindowFrame, kWindowText})
    EXPECT_EQ(at(p), entry(bytes, p.entry)) << p.what;
  EXPECT_EQ(at(kDialogFrame), kErrorAttr);
  EXPECT_EQ(at(kDialogBody), kErrorAttr);

  // The message box, centred (40 x 9 at 20,8): frame, text and button all in $CF.
  int checked = 0;
  // The step is queued before messageBox() is called, because the cells have to be read while the
  // box is on the screen.
  driver_.then([&] {
    const tui::CellBuffer& s = driver_.screen();
    for (int y = 9; y < 17; ++y)
      for (int x = 20; x < 60; ++x, ++checked)
        ASSERT_EQ(s.at(x, y).attr, kErrorAttr) << x << "," << y;
  });
  tui::messageBox(app_, "Test", tui::MessageKind::Error);
  // A failed ASSERT leaves only the lambda, so the count of 320 also proves that the step ran to
  // its end.
  EXPECT_EQ(checked, 8 * 40);
}

// An empty file is a valid palette of length 0: it loads without a message instead of falling back
// to the standard one.
TEST_F(LoadPaletteTest, EmptyFileDrawsEverythingInTheErrorColour) {
  WriteBytes(path("EMPTY.PAL"), "");
  ASSERT_TRUE(LoadPalette(app_, path("EMPTY.PAL")));
  EXPECT_TRUE(app_.appPalette().empty());
  app_.drawScreen();
  const tui::CellBuffer& s = driver_.screen();
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x) {
      // Shadows are drawn in their own fixed attribute, not through the palette.
      tui::Attr a = s.at(x, y).attr;
      ASSERT_TRUE(a == kErrorAttr || a == 0x08) << x << "," << y;
    }
  for (const Place& p : kPlaces) EXPECT_EQ(at(p), kErrorAttr) << p.what;
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(LoadPaletteTest, ZeroAtPosition12DrawsTheWindowTextInTheErrorColour) {
  std::string bytes = DistinctPalette(127);
  // Entries count from 1 and bytes from 0. Entry 13 would otherwise hold 0x1D; the 0 affects that
  // entry alone, so the frame and the desktop keep their colours.
  bytes[12] = '\0';  // entry 13
  WriteBytes(path("HOLE.PAL"), bytes);
  ASSERT_TRUE(LoadPalette(app_, path("HOLE.PAL")));
  EXPECT_EQ(at(kWindowText), kErrorAttr);
  EXPECT_EQ(at(kWindowFrame), entry(bytes, kWindowFrame.entry));
  EXPECT_EQ(at(kDesktop), entry(bytes, kDesktop.entry));
}

TEST_F(LoadPaletteTest, UnopenableFileIsReportedAndChangesNothing) {
  std::filesystem::create_directory(path("FOLDER.PAL"));
  // No writer: a plain open would wait for one.
  ASSERT_EQ(::mkfifo(path("FIFO.PAL").c_str(), 0644), 0);
  // /dev/zero never ends and yields only zero bytes, so accepting it would give a palette without
  // a single usable entry.
  std::filesystem::create_symlink("/dev/zero", path("ZERO.PAL"));
  std::string before(app_.appPalette());
  for (std::string name :
       {"MISSING.PAL", "NODIR/QUELBX.PAL", "FOLDER.PAL", "FIFO.PAL", "ZERO.PAL"}) {
    messages_.messages.clear();
    EXPECT_FALSE(LoadPalette(app_, path(name))) << name;
    EXPECT_EQ(messages_.messages, std::vector<std::string>{"Unable to load " + path(name)});
    EXPECT_EQ(app_.appPalette(), before) << name;
  }
  EXPECT_EQ(before, tui::standardPalette(tui::PaletteKind::Color));
}

TEST_F(LoadPaletteTest, ReadOrCloseFailureIsReportedAndChangesNothing) {
  WriteBytes(path("GOOD.PAL"), DistinctPalette(127));
  std::string before(app_.appPalette());
  // A failing close counts as much as a failing read: the bytes have arrived by then, yet the
  // palette must stay as it was.
  for (OsCall call : {OsCall::Read, OsCall::Close}) {
    messages_.messages.clear();
    FaultyOs faulty(os());
    faulty.failOn(call, 1, EIO);
    {
      ScopedOs use(faulty);
      EXPECT_FALSE(LoadPalette(app_, path("GOOD.PAL"))) << OsCallName(call);
    }
    EXPECT_EQ(messages_.messages, std::vector<std::string>{"Unable to load " + path("GOOD.PAL")});
    EXPECT_EQ(app_.appPalette(), before) << OsCallName(call);
    // The file was opened once, read once and closed once, also when something failed.
    EXPECT_EQ(faulty.count(OsCall::Open), 1);
    EXPECT_EQ(faulty.count(OsCall::Read), 1);
    EXPECT_EQ(faulty.count(OsCall::Close), 1);
  }
}

}  // namespace
}  // namespace qb
