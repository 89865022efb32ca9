// The colour chooser in a real terminal: the palette files it offers, preview and cancel, open,
// the way back to the standard colours, and the next start; and the palettes a new data folder
// gets.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "e2e/program_test.h"
#include "e2e/run_command.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"
#include "support/temp_folder.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The palettes the build put beside the program, as they travel with it.
std::vector<fs::path> ShippedPalettes() {
  std::vector<fs::path> palettes;
  for (const auto& e : fs::directory_iterator(builtProgram().parent_path()))
    if (e.path().extension() == ".PAL") palettes.push_back(e.path());
  return palettes;
}

// The program with the five shipped palettes beside it, started with the standard one.
class PaletteE2E : public ProgramTest {
 protected:
  void SetUp() override {
    for (const char* name : {"QUELBX.PAL", "STANDARD.PAL", "CONTRAST.PAL", "MONO.PAL", "OCEAN.PAL"})
      folder.copyShippedPalette(name);
    start();
    standard_ = desktopRow();
  }
  // Row 1 of the pane with its colour escapes: desktop only, above every dialog.
  std::string desktopRow() const { return tmux->tmux("capture-pane -p -e -S 1 -E 1"); }
  bool desktopRowBecomes(const std::string& row) const {
    return tmux->waitFor([&](const std::string&) { return desktopRow() == row; });
  }
  // The chooser's name line as the pane shows it: the row below "Palette Name", up to the
  // history button.
  std::string nameLine() const {
    const std::vector<std::string> rows = tmux->rows();
    for (std::size_t y = 0; y + 1 < rows.size(); ++y) {
      const std::size_t label = rows[y].find("Palette Name");
      if (label == std::string::npos) continue;
      const std::string& row = rows[y + 1];
      const std::size_t from = row.find_first_not_of(' ', row.find("║") + 3);
      const std::size_t to = row.find_last_not_of(' ', row.find("▐") - 1);
      return from == std::string::npos || to < from ? "" : row.substr(from, to - from + 1);
    }
    return "";
  }
  bool nameLineBecomes(const std::string& name) const {
    return tmux->waitFor([&](const std::string&) { return nameLine() == name; });
  }
  void openChooser() {
    tmux->keys("M-s");
    expect("Colours...");
    tmux->keys("c");
    expect("Select Color");
  }

  std::string standard_;
};

TEST_F(PaletteE2E, TheChooserOffersThePaletteFilesOfTheFolder) {
  openChooser();
  for (const char* name : {"CONTRAST.PAL", "MONO.PAL", "OCEAN.PAL", "QUELBX.PAL", "STANDARD.PAL"})
    expect(name);
  tmux->keys("Escape");
  gone("Select Color");
  quit();
}

TEST_F(PaletteE2E, PreviewShowsThePaletteAtOnceAndCancelPutsTheColoursBack) {
  const std::string before = folder.read("QUELBX.PAL");
  openChooser();
  tmux->text("OCEAN.PAL");
  tmux->keys("M-v");
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) { return desktopRow() != standard_; }))
      << standard_;
  tmux->keys("Escape");
  gone("Select Color");
  EXPECT_TRUE(desktopRowBecomes(standard_)) << desktopRow();
  quit();
  EXPECT_EQ(folder.read("QUELBX.PAL"), before);
  EXPECT_NE(before, folder.read("OCEAN.PAL"));
}

TEST_F(PaletteE2E, OpenKeepsTheColoursCopiesTheFileAndTheNextStartLoadsIt) {
  // Open shows the colours that Preview showed.
  openChooser();
  tmux->text("OCEAN.PAL");
  tmux->keys("M-v");
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) { return desktopRow() != standard_; }));
  const std::string ocean = desktopRow();
  tmux->keys("Enter");
  gone("Select Color");
  EXPECT_TRUE(desktopRowBecomes(ocean)) << desktopRow();
  quit();
  EXPECT_EQ(folder.read("QUELBX.PAL"), folder.read("OCEAN.PAL"));

  start();
  EXPECT_TRUE(desktopRowBecomes(ocean)) << desktopRow();
  quit();
}

TEST_F(PaletteE2E, AfterMonoTheStandardColoursAreStillOfferedAndTabEnterChoosesThem) {
  openChooser();
  tmux->text("MONO.PAL");
  tmux->keys("Enter");
  gone("Select Color");
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) { return desktopRow() != standard_; }));
  EXPECT_EQ(folder.read("QUELBX.PAL"), folder.read("MONO.PAL"));

  // The list's first file is CONTRAST.PAL, STANDARD.PAL its fifth: Tab to the list, down to it,
  // and Enter opens the file the name line now holds.
  openChooser();
  EXPECT_TRUE(nameLineBecomes("*.PAL")) << tmux->screen();
  tmux->keys("Tab");
  EXPECT_TRUE(nameLineBecomes("CONTRAST.PAL")) << tmux->screen();
  tmux->keys("Down");
  tmux->keys("Down");
  tmux->keys("Down");
  tmux->keys("Down");
  ASSERT_TRUE(nameLineBecomes("STANDARD.PAL")) << tmux->screen();
  tmux->keys("Enter");
  gone("Select Color");
  EXPECT_TRUE(desktopRowBecomes(standard_)) << desktopRow();
  quit();
  EXPECT_EQ(folder.read("QUELBX.PAL"), folder.read("STANDARD.PAL"));
}

// A data folder without its start-up palette, named with --dir: one made by the companion's
// import, and one holding a register already. Each gets the shipped palettes at its first use,
// so the program starts without a word about them.
TEST(DataFolderPaletteE2E, AFolderWithoutPalettesGetsTheShippedOnes) {
  for (const bool byImport : {true, false}) {
    qb::test::TempFolder data("qbp");
    if (byImport) {
      data.write("in.csv", "description,quantity\nPencils,7\n");
      const CommandResult import =
          RunCommand({QB_TOOL, "--dir", data.path().string(), "import", data.file("in.csv")});
      ASSERT_EQ(import.exitCode, 0) << import.err;
    } else {
      data.write("QUELBX.DAT",
                 qb::test::RegisterBytes({qb::test::MakeRecord("AAAAAAA1.LOG", "Pencils", 7)}));
    }
    if (byImport) {
      for (const fs::path& shipped : ShippedPalettes())
        EXPECT_EQ(data.read(shipped.filename().string()), qb::test::ReadBytes(shipped.string()))
            << shipped.filename() << " after the import";
    }
    TmuxSession tmux(data.path(), std::string(QB_PROGRAM) + " --dir " + data.path().string());
    ASSERT_TRUE(tmux.waitForText("Stationery")) << tmux.screen();
    EXPECT_TRUE(tmux.waitForText("Alt+X Exit")) << tmux.screen();
    EXPECT_EQ(tmux.screen().find("Unable to load"), std::string::npos) << tmux.screen();
    tmux.keys("M-x");
    EXPECT_EQ(tmux.waitExit(), 0);
    for (const fs::path& shipped : ShippedPalettes())
      EXPECT_EQ(data.read(shipped.filename().string()), qb::test::ReadBytes(shipped.string()))
          << shipped.filename() << (byImport ? " made by import" : " holding a register");
  }
}

}  // namespace
}  // namespace e2e
