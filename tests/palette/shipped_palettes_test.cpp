// The palette files that travel with the program (palettes/ of the source tree).

#include <gtest/gtest.h>

#include <filesystem>

#include "palette/load_palette.h"
#include "palette_fixture.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

fs::path PaletteFolder() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "palettes";
}

TEST(ShippedPalettes, QuelbxPalIsTheStandardColourPalette) {
  EXPECT_EQ(test::ReadBytes(PaletteFolder() / "QUELBX.PAL"),
            tui::standardPalette(tui::PaletteKind::Color));
}

TEST(ShippedPalettes, EveryFileIsAFullLegiblePalette) {
  int files = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(PaletteFolder())) {
    std::string name = e.path().filename().string();
    ASSERT_EQ(e.path().extension(), ".PAL") << name;
    ++files;
    std::string bytes = test::ReadBytes(e.path());
    ASSERT_EQ(bytes.size(), 127u) << name;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      auto a = static_cast<unsigned char>(bytes[k]);
      // No entry falls back to the error colour, and no text is drawn in its background.
      EXPECT_NE(a, 0) << name << " entry " << k + 1;
      EXPECT_NE(a & 0x0F, a >> 4) << name << " entry " << k + 1;
    }
  }
  EXPECT_GE(files, 4);
}

using ShippedPaletteLoad = test::PaletteScreenTest;

TEST_F(ShippedPaletteLoad, EachFileLoadsAsItIs) {
  for (const char* name : {"QUELBX.PAL", "CONTRAST.PAL", "MONO.PAL", "OCEAN.PAL"}) {
    std::string file = (PaletteFolder() / name).string();
    ASSERT_TRUE(LoadPalette(app_, file)) << name;
    EXPECT_EQ(app_.appPalette(), test::ReadBytes(file)) << name;
    EXPECT_EQ(at(kWindowText), entry(test::ReadBytes(file), kWindowText.entry)) << name;
  }
}

}  // namespace
}  // namespace qb
