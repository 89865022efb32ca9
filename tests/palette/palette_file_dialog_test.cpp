/*
 * Drives the palette chooser through the headless driver and checks its list, its preview and the
 * name it returns. Keys, clicks and lambdas are queued on driver_ before ChoosePaletteFile() is
 * called, since that call runs the dialog and works through them in order. What a lambda sees of
 * the open dialog goes into locals for the checks after the call. A chosen file leaves its palette
 * in force; a cancelled dialog gives an empty name and the palette from before.
 */
#include "palette/palette_file_dialog.h"

#include <gtest/gtest.h>

#include "palette_fixture.h"
#include "support/screen_compare.h"
#include "sys/file_copy.h"
#include "tui/views/input_line.h"

namespace qb {
namespace {

using test::DistinctPalette;
using test::ReadBytes;
using test::WriteBytes;
using namespace tui;

// The chooser over a program folder with three palette files, a text file and a folder.
// The dialog (49 x 20) is centred at (15,2); its list starts at (19,8).
class ChooserTest : public test::PaletteScreenTest {
 protected:
  void SetUp() override {
    PaletteScreenTest::SetUp();
    WriteBytes(path("QUELBX.PAL"), standard_);
    WriteBytes(path("OCEAN.PAL"), ocean_);
    WriteBytes(path("MONO.PAL"), std::string(127, '\x70'));
    WriteBytes(path("README.TXT"), "text");
    std::filesystem::create_directory(path("OLD"));
    WriteBytes(path("OLD/GRAY.PAL"), std::string(127, '\x78'));
  }
  // Null when the desktop's current view is not the chooser, so a queued step can use it to see
  // whether the dialog is still open.
  PaletteFileDialog* dialog() const {
    return dynamic_cast<PaletteFileDialog*>(app_.desktop()->current());
  }

  const std::string standard_{standardPalette(PaletteKind::Color)};
  const std::string ocean_ = DistinctPalette(127);
  const KeyCode kbAltV = altKey('V');
};

TEST_F(ChooserTest, ShowsThePaletteFilesOfTheProgramFolder) {
  std::vector<std::string> entries;
  std::string folder;
  bool nameFocused = false;
  driver_.then([&] {
    entries = dialog()->fileList()->entries();
    folder = dialog()->folder();
    nameFocused = dialog()->nameLine()->focused();
    // Rows 2 to 19 are the same wherever the temporary folder lies; row 20 shows its path and is
    // therefore compared on its own, built from ProgramDir.
    expectScreen(driver_, tui::Rect{15, 2, 64, 20}, R"(
╔═[■]════════════ Select Color ═════════════════╗
║                                               ║
║  Palette Name                                 ║
║   *.PAL                      ▐↓▌    Open   ▄  ║
║                                   ▀▀▀▀▀▀▀▀▀▀  ║
║  Files                                        ║
║   MONO.PAL                   ▲     Cancel  ▄  ║
║   OCEAN.PAL                  ■    ▀▀▀▀▀▀▀▀▀▀  ║
║   QUELBX.PAL                 ▒                ║
║   ../                        ▒                ║
║   OLD/                       ▒    Preview  ▄  ║
║                              ▒    ▀▀▀▀▀▀▀▀▀▀  ║
║                              ▒                ║
║                              ▒                ║
║                              ▒                ║
║                              ▒                ║
║                              ▼                ║
║                                               ║
)");
    // The folder and the wildcard, inside the frame.
    expectScreen(driver_, tui::Rect{16, 20, 63, 21}, "  " + ProgramDir + "*.PAL");
  });
  EXPECT_EQ(ChoosePaletteFile(app_), "");
  // The matching files come first, then "../", then the folder; README.TXT does not match *.PAL
  // and is left out.
  EXPECT_EQ(entries,
            (std::vector<std::string>{"MONO.PAL", "OCEAN.PAL", "QUELBX.PAL", "../", "OLD/"}));
  EXPECT_EQ(folder, ProgramDir);
  EXPECT_TRUE(nameFocused);
  EXPECT_EQ(app_.appPalette(), standard_);
}

TEST_F(ChooserTest, PreviewChangesThePaletteAtOnceAndCancelRestoresIt) {
  Attr previewDesktop = 0;
  std::string previewPalette;
  driver_.type("OCEAN.PAL").push(keyDown(kbAltV)).then([&] {
    previewPalette = std::string(app_.appPalette());
    // Read straight from the screen: at() would redraw first and hide a preview that changed the
    // palette without repainting. The cell at (1,20) lies left of the dialog, which starts at
    // column 15.
    previewDesktop = driver_.screen().at(kDesktop.x, kDesktop.y).attr;
    EXPECT_EQ(dialog()->PreviewPalette, ocean_);
    EXPECT_EQ(dialog()->SavedPalette, standard_);
  });
  driver_.push(keyDown(kbEsc));
  EXPECT_EQ(ChoosePaletteFile(app_), "");
  EXPECT_EQ(previewPalette, ocean_);
  EXPECT_EQ(previewDesktop, entry(ocean_, 1));
  EXPECT_EQ(app_.appPalette(), standard_);
  EXPECT_EQ(at(kDesktop), entry(standard_, 1));
  // Previewing changes only the running application, not the palette file on disk.
  EXPECT_EQ(ReadBytes(path("QUELBX.PAL")), standard_);
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(ChooserTest, OpenKeepsTheNewPaletteAndTheCopyMakesItTheStartupOne) {
  driver_.type("ocean.pal").push(keyDown(kbEnter));
  std::string name = ChoosePaletteFile(app_);
  // The name comes back as the folder spells it, with its full path, while the history checked
  // below keeps what was typed.
  EXPECT_EQ(name, path("OCEAN.PAL"));
  EXPECT_EQ(app_.appPalette(), ocean_);
  EXPECT_EQ(at(kWindowText), entry(ocean_, 13));
  // What the colours command does with the name.
  ASSERT_TRUE(CopyFile(name, path("QUELBX.PAL")));
  EXPECT_EQ(ReadBytes(path("QUELBX.PAL")), ocean_);
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_EQ(app_.history().list(kPaletteHistoryId), std::vector<std::string>{"ocean.pal"});
}

TEST_F(ChooserTest, TabToTheListThenEnterOpensTheFocusedFile) {
  driver_.push(keyDown(kbTab)).then([&] {
    // The name line holds the list's focused file, not the wildcard.
    expectScreen(driver_, tui::Rect{15, 2, 64, 11}, R"(
╔═[■]════════════ Select Color ═════════════════╗
║                                               ║
║  Palette Name                                 ║
║   MONO.PAL                   ▐↓▌    Open   ▄  ║
║                                   ▀▀▀▀▀▀▀▀▀▀  ║
║  Files                                        ║
║   MONO.PAL                   ▲     Cancel  ▄  ║
║   OCEAN.PAL                  ■    ▀▀▀▀▀▀▀▀▀▀  ║
║   QUELBX.PAL                 ▒                ║
)");
  });
  // Enter acts on the focused file although nothing was typed: its name already stands in the name
  // line.
  driver_.push(keyDown(kbEnter));
  EXPECT_EQ(ChoosePaletteFile(app_), path("MONO.PAL"));
  EXPECT_EQ(app_.appPalette(), std::string(127, '\x70'));
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(ChooserTest, DoubleClickOnAFilePreviewsAndChoosesIt) {
  int x = 20, y = 9;  // OCEAN.PAL, the second line
  // The second press carries the double-click flag itself, so the test does not depend on the time
  // between the presses.
  driver_.push({mouseDown(x, y), mouseUp(x, y), mouseDown(x, y, mbLeft, true), mouseUp(x, y)});
  EXPECT_EQ(ChoosePaletteFile(app_), path("OCEAN.PAL"));
  EXPECT_EQ(app_.appPalette(), ocean_);
}

TEST_F(ChooserTest, AFileThatCannotBeLoadedIsReportedAndNotChosen) {
  std::string during;
  driver_.type("NONE.PAL").push(keyDown(kbAltV)).push(keyDown(kbEnter)).then([&] {
    // "closed" would show that the failed Open had ended the dialog; the typed name must still be
    // in the line.
    during = dialog() ? dialog()->nameLine()->data() : "closed";
  });
  driver_.push(keyDown(kbEsc));
  EXPECT_EQ(ChoosePaletteFile(app_), "");
  EXPECT_EQ(during, "NONE.PAL");
  // Once for Preview, once for Open, which kept the dialog open.
  std::string message = "Unable to load " + path("NONE.PAL");
  EXPECT_EQ(messages_.messages, (std::vector<std::string>{message, message}));
  EXPECT_EQ(app_.appPalette(), standard_);
}

TEST_F(ChooserTest, MovingIntoAFolderLoadsNothing) {
  std::vector<std::string> entries;
  driver_.type("OLD").push(keyDown(kbEnter)).then([&] {
    entries = dialog()->fileList()->entries();
  });
  // The typed name now has to resolve inside OLD: GRAY.PAL was written only there, so the full
  // path returned proves that the folder changed.
  driver_.type("GRAY.PAL").push(keyDown(kbEnter));
  EXPECT_EQ(ChoosePaletteFile(app_), path("OLD/GRAY.PAL"));
  EXPECT_EQ(entries, (std::vector<std::string>{"GRAY.PAL", "../"}));
  // A message here would mean that OLD had itself been tried as a palette.
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_EQ(app_.appPalette(), std::string(127, '\x78'));
}

}  // namespace
}  // namespace qb
