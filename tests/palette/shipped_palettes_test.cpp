// The palette files that travel with the program (palettes/ of the source tree).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "palette/load_palette.h"
#include "palette_fixture.h"
#include "tui/drivers/terminal_colors.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

fs::path PaletteFolder() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "palettes";
}

// The palettes that travel with the program, each checked by name.
constexpr const char* kShippedFiles[] = {"QUELBX.PAL", "STANDARD.PAL", "CONTRAST.PAL", "MONO.PAL",
                                         "OCEAN.PAL"};

// STANDARD.PAL keeps the standard colours within the chooser's reach once another palette has
// been copied over QUELBX.PAL.
TEST(ShippedPalettes, QuelbxPalAndStandardPalAreTheStandardColourPalette) {
  for (const char* name : {"QUELBX.PAL", "STANDARD.PAL"})
    EXPECT_EQ(test::ReadBytes(PaletteFolder() / name),
              tui::standardPalette(tui::PaletteKind::Color))
        << name;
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
  EXPECT_GE(files, 5);
}

// What an entry of the palette draws, and the contrast it needs against its background.
enum class Use { None, Body, Mark, Disabled };
// Body text (4.5:1): menus, the status line, log text, static texts, buttons, inputs, list
// lines. Marks (2:1): frames, titles, icons, scroll bar arrows, labels, hot letters. Disabled
// items need only differ from their background. None: patterns, shadows, shapes and unused
// entries.
struct EntryUse {
  Use use;
  const char* what;
  int besideA = 0, besideB = 0, besideC = 0;  // hot letters: the entries of the text beside
};

std::vector<EntryUse> PaletteUses() {
  std::vector<EntryUse> uses(128, {Use::None, "unused"});
  uses[1] = {Use::None, "desktop pattern"};
  uses[2] = {Use::Body, "menu text"};
  uses[3] = {Use::Disabled, "menu disabled"};
  uses[4] = {Use::Mark, "menu hot letter", 2};
  uses[5] = {Use::Body, "menu selected"};
  uses[6] = {Use::Disabled, "menu selected disabled"};
  uses[7] = {Use::Mark, "menu selected hot letter", 5};
  for (int base : {8, 16, 24}) {
    const char* kinds[] = {"frame passive",        "frame active and title",
                           "frame icons",          "scroll bar page",
                           "scroll bar arrows",    "window text",
                           "window selected text", "unused"};
    const Use use[] = {Use::Mark, Use::Mark, Use::Mark, Use::None,
                       Use::Mark, Use::Body, Use::Body, Use::None};
    for (int i = 0; i < 8; ++i) uses[base + i] = {use[i], kinds[i]};
  }
  for (int base : {32, 64, 96}) {
    auto at = [&](int i, Use use, const char* what, int a = 0, int b = 0, int c = 0) {
      uses[base + i - 1] = {use, what, a ? base + a - 1 : 0, b ? base + b - 1 : 0,
                            c ? base + c - 1 : 0};
    };
    at(1, Use::Mark, "dialog frame passive");
    at(2, Use::Mark, "dialog frame active and title");
    at(3, Use::Mark, "dialog frame icons");
    at(4, Use::None, "dialog scroll bar page");
    at(5, Use::Mark, "dialog scroll bar arrows");
    at(6, Use::Body, "static text");
    at(7, Use::Mark, "label");
    at(8, Use::Mark, "label focused");
    at(9, Use::Mark, "label hot letter", 7, 8);
    at(10, Use::Body, "button");
    at(11, Use::Body, "button default");
    at(12, Use::Body, "button focused");
    at(13, Use::Disabled, "button disabled");
    at(14, Use::Mark, "button hot letter", 10, 11, 12);
    at(15, Use::None, "button shadow");
    at(16, Use::Body, "cluster");
    at(17, Use::Body, "cluster focused");
    at(18, Use::Mark, "cluster hot letter", 16, 17);
    at(19, Use::Body, "input");
    at(20, Use::Body, "input selected text");
    at(21, Use::Mark, "input arrows");
    at(22, Use::Mark, "history arrow");
    at(23, Use::None, "history sides");  // the button's rounded ends, no text
    at(24, Use::None, "history scroll bar page");
    at(25, Use::Mark, "history scroll bar arrows");
    at(26, Use::Body, "list line");
    at(27, Use::Body, "list focused line");
    at(28, Use::Body, "list selected line");
    at(29, Use::Mark, "list divider");
    at(30, Use::Body, "information pane");
    at(31, Use::Disabled, "cluster disabled");
    at(32, Use::Mark, "button hot letter on the focused face", 12);
  }
  return uses;
}

// The WCAG relative luminance of PC colour `pc` as a PC screen shows it.
double Luminance(int pc) {
  const std::uint32_t rgb = tui::pcRgb(pc);
  double l = 0;
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i) {
    const double c = ((rgb >> (16 - 8 * i)) & 0xFF) / 255.0;
    l += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return l;
}

double Contrast(unsigned char attr) {
  const double a = Luminance(attr & 0x0F), b = Luminance(attr >> 4);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(ShippedPalettes, EveryEntryThatCarriesTextIsLegibleInThePcColours) {
  const std::vector<EntryUse> uses = PaletteUses();
  for (const char* name : kShippedFiles) {
    const std::string bytes = test::ReadBytes(PaletteFolder() / name);
    ASSERT_EQ(bytes.size(), 127u) << name;
    auto attr = [&](int entry) { return static_cast<unsigned char>(bytes[entry - 1]); };
    std::ostringstream failures;
    for (int k = 1; k <= 127; ++k) {
      const EntryUse& u = uses[k];
      const double contrast = Contrast(attr(k));
      const double needed = u.use == Use::Body ? 4.5 : u.use == Use::Mark ? 2.0 : 1.0;
      if (u.use != Use::None && contrast < needed)
        failures << "  entry " << k << " (" << u.what << ", $" << std::hex << int(attr(k))
                 << std::dec << "): " << contrast << ":1, needs " << needed << ":1\n";
      for (int beside : {u.besideA, u.besideB, u.besideC})
        if (beside && attr(beside) == attr(k))
          failures << "  entry " << k << " (" << u.what << ") is drawn like entry " << beside
                   << " (" << uses[beside].what << ") beside it\n";
    }
    EXPECT_EQ(failures.str(), "") << name << ":\n" << failures.str();
  }
}

// The focused button's hot letter is a letter on the focused face: the same background, so
// that it never reads as a cell of another colour (a block cursor).
TEST(ShippedPalettes, TheFocusedButtonsHotLetterStandsOnItsFace) {
  std::vector<std::pair<std::string, std::string>> palettes;
  for (const char* name : kShippedFiles)
    palettes.emplace_back(name, test::ReadBytes(PaletteFolder() / name));
  palettes.emplace_back("standard colour", tui::standardPalette(tui::PaletteKind::Color));
  palettes.emplace_back("standard black and white",
                        tui::standardPalette(tui::PaletteKind::BlackWhite));
  palettes.emplace_back("standard monochrome", tui::standardPalette(tui::PaletteKind::Monochrome));
  for (const auto& [name, bytes] : palettes) {
    ASSERT_EQ(bytes.size(), 127u) << name;
    for (int base : {32, 64, 96}) {
      const auto face = static_cast<unsigned char>(bytes[base + 12 - 2]);
      const auto hot = static_cast<unsigned char>(bytes[base + 32 - 2]);
      EXPECT_EQ(hot >> 4, face >> 4) << name << ", dialog block " << base;
      EXPECT_NE(hot & 0x0F, face & 0x0F) << name << ", dialog block " << base;
    }
  }
}

// Every hot letter keeps a look of its own beside the text around it on the terminal, in every
// colour mode: in colours, and without colours (NO_COLOR, vt100) in bold, underline and reverse
// video. Without colours: the palettes a monochrome terminal is given (the standard colour
// palette in QUELBX.PAL and STANDARD.PAL, MONO.PAL and the standard monochrome one); CONTRAST
// and OCEAN are designs in colour.
TEST(ShippedPalettes, HotLettersStayMarkedOnEveryTerminal) {
  struct Pair {
    int hot, beside;
    const char* what;
  };
  std::vector<Pair> pairs = {{4, 2, "menu hot letter"}, {7, 5, "selected menu item's hot letter"}};
  for (int base : {32, 64, 96}) {
    auto at = [base](int i) { return base + i - 1; };
    for (const Pair& p :
         {Pair{at(9), at(7), "label hot letter"}, Pair{at(9), at(8), "focused label's hot letter"},
          Pair{at(14), at(10), "button hot letter"},
          Pair{at(14), at(11), "default button's hot letter"},
          Pair{at(32), at(12), "focused button's hot letter"}})
      pairs.push_back(p);
  }
  struct Palette {
    std::string name, bytes;
    bool monochrome;  // also given to terminals without colours
  };
  std::vector<Palette> palettes;
  for (const char* name : kShippedFiles) {
    const std::string n = name;
    palettes.push_back({n, test::ReadBytes(PaletteFolder() / name),
                        n == "QUELBX.PAL" || n == "STANDARD.PAL" || n == "MONO.PAL"});
  }
  palettes.push_back({"standard monochrome",
                      std::string(tui::standardPalette(tui::PaletteKind::Monochrome)), true});
  using tui::ColorMode;
  std::ostringstream failures;
  for (const Palette& p : palettes) {
    for (ColorMode mode : {ColorMode::Monochrome, ColorMode::Ansi8, ColorMode::Ansi16,
                           ColorMode::Indexed256, ColorMode::Direct}) {
      if (mode == ColorMode::Monochrome && !p.monochrome) continue;
      for (const Pair& pair : pairs) {
        const auto hot = static_cast<tui::Attr>(p.bytes[pair.hot - 1]);
        const auto beside = static_cast<tui::Attr>(p.bytes[pair.beside - 1]);
        if (tui::styleFor(hot, mode) == tui::styleFor(beside, mode))
          failures << "  " << p.name << ", mode " << int(mode) << ": " << pair.what << " (entry "
                   << pair.hot << ") looks like entry " << pair.beside << ": "
                   << tui::styleFor(hot, mode) << "\n";
      }
    }
  }
  EXPECT_EQ(failures.str(), "");
}

using ShippedPaletteLoad = test::PaletteScreenTest;

TEST_F(ShippedPaletteLoad, EachFileLoadsAsItIs) {
  for (const char* name : kShippedFiles) {
    std::string file = (PaletteFolder() / name).string();
    ASSERT_TRUE(LoadPalette(app_, file)) << name;
    EXPECT_EQ(app_.appPalette(), test::ReadBytes(file)) << name;
    EXPECT_EQ(at(kWindowText), entry(test::ReadBytes(file), kWindowText.entry)) << name;
  }
}

}  // namespace
}  // namespace qb
