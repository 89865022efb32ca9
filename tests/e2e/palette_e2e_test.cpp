// The colour chooser in a real terminal: preview, cancel, open, and the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "e2e/program_folder.h"
#include "support/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Row 1 of the pane with its colour escapes: desktop only, above every dialog.
std::string desktopRow(const TmuxSession& t) {
  std::string all = t.tmux("capture-pane -p -e -S 1 -E 1");
  return all;
}

TEST(PaletteE2E, PreviewCancelOpenAndTheNextStart) {
  ProgramFolder folder;
  for (const char* name : {"QUELBX.PAL", "CONTRAST.PAL", "MONO.PAL", "OCEAN.PAL"})
    folder.copyShippedPalette(name);
  auto tmux = std::make_unique<TmuxSession>(folder.path(), "./quelbrix");
  ASSERT_TRUE(tmux->waitForText("Quelbrix"));
  const std::string standard = desktopRow(*tmux);

  auto openChooser = [&] {
    tmux->keys("M-s");
    ASSERT_TRUE(tmux->waitForText("Colours..."));
    tmux->keys("c");
    ASSERT_TRUE(tmux->waitForText("Select Color")) << tmux->screen();
  };
  openChooser();
  for (const char* name : {"CONTRAST.PAL", "MONO.PAL", "OCEAN.PAL", "QUELBX.PAL"})
    EXPECT_TRUE(tmux->waitForText(name)) << name << "\n" << tmux->screen();

  // Preview shows the palette at once; Cancel puts the colours back.
  tmux->text("OCEAN.PAL");
  tmux->keys("M-v");
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) { return desktopRow(*tmux) != standard; }))
      << standard;
  const std::string ocean = desktopRow(*tmux);
  tmux->keys("Escape");
  ASSERT_TRUE(tmux->waitForGone("Select Color"));
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) { return desktopRow(*tmux) == standard; }))
      << desktopRow(*tmux);
  const std::string before = folder.read("QUELBX.PAL");
  EXPECT_NE(before, folder.read("OCEAN.PAL"));

  // Open keeps the new colours and copies the file over QUELBX.PAL.
  openChooser();
  tmux->text("OCEAN.PAL");
  tmux->keys("Enter");
  ASSERT_TRUE(tmux->waitForGone("Select Color")) << tmux->screen();
  EXPECT_TRUE(tmux->waitFor([&](const std::string&) { return desktopRow(*tmux) == ocean; }));
  EXPECT_EQ(folder.read("QUELBX.PAL"), folder.read("OCEAN.PAL"));
  tmux->keys("M-x");
  ASSERT_EQ(tmux->waitExit(), 0);

  // The next start loads them.
  tmux = std::make_unique<TmuxSession>(folder.path(), "./quelbrix");
  ASSERT_TRUE(tmux->waitForText("Quelbrix"));
  EXPECT_TRUE(tmux->waitFor([&](const std::string&) { return desktopRow(*tmux) == ocean; }))
      << desktopRow(*tmux);
  tmux->keys("M-x");
  EXPECT_EQ(tmux->waitExit(), 0);
}

}  // namespace
}  // namespace e2e
