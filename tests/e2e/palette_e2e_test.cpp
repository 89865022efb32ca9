// The colour chooser in a real terminal: the palette files it offers, preview and cancel, open,
// and the next start.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/program_test.h"

namespace e2e {
namespace {

// The program with the four shipped palettes beside it, started with the standard one.
class PaletteE2E : public ProgramTest {
 protected:
  void SetUp() override {
    for (const char* name : {"QUELBX.PAL", "CONTRAST.PAL", "MONO.PAL", "OCEAN.PAL"})
      folder.copyShippedPalette(name);
    start();
    standard_ = desktopRow();
  }
  // Row 1 of the pane with its colour escapes: desktop only, above every dialog.
  std::string desktopRow() const { return tmux->tmux("capture-pane -p -e -S 1 -E 1"); }
  bool desktopRowBecomes(const std::string& row) const {
    return tmux->waitFor([&](const std::string&) { return desktopRow() == row; });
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
  for (const char* name : {"CONTRAST.PAL", "MONO.PAL", "OCEAN.PAL", "QUELBX.PAL"}) expect(name);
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

}  // namespace
}  // namespace e2e
