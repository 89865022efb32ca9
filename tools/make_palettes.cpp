// Writes the palette files that travel with the program into a folder (palettes/ of the
// source tree):
//   QUELBX.PAL    the standard colour palette, the colours the program has without a file
//   STANDARD.PAL  the same colours under a name of their own, so that the chooser still offers
//                 them once another palette has been copied over QUELBX.PAL
//   CONTRAST.PAL  bright text on black, for low-vision use and washed-out screens
//   MONO.PAL      black, gray and white only, for monochrome screens and terminals: dark
//                 bars with white hot letters, a hot letter on a button the button's own
//                 background
//   OCEAN.PAL     blues and cyans
// Every file has 127 bytes in the palette's block layout (see tui/views/standard_palettes.h).
//
// Built with the program (target make_palettes); run from the source tree:
//   build/tools/make_palettes palettes

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "tui/views/standard_palettes.h"

namespace {

using Bytes = std::string;

struct Menus {
  unsigned char normal, disabled, shortcut, selected, selectedDisabled, selectedShortcut;
};

// Frame passive, frame active, icons, scroll bar page, scroll bar controls, scroller normal,
// scroller selected, unused.
using WindowBlock = std::array<unsigned char, 8>;
// The 32 dialog entries, in the order of the block layout.
using DialogBlock = std::array<unsigned char, 32>;

struct Design {
  unsigned char desktop;
  Menus menus;
  WindowBlock blue, cyan, gray;
  DialogBlock grayDialog, blueDialog, cyanDialog;
};

Bytes build(const Design& d) {
  Bytes p;
  p += char(d.desktop);
  for (unsigned char b : {d.menus.normal, d.menus.disabled, d.menus.shortcut, d.menus.selected,
                          d.menus.selectedDisabled, d.menus.selectedShortcut})
    p += char(b);
  for (const WindowBlock& w : {d.blue, d.cyan, d.gray})
    for (unsigned char b : w) p += char(b);
  for (const DialogBlock& g : {d.grayDialog, d.blueDialog, d.cyanDialog})
    for (unsigned char b : g) p += char(b);
  return p;
}

Design contrast() {
  WindowBlock w = {0x07, 0x0F, 0x0E, 0x07, 0x70, 0x0F, 0x70, 0x0F};
  DialogBlock g = {0x07, 0x0F, 0x0E, 0x07, 0x70,        // frame, icons, scroll bar
                   0x0F,                                // static text
                   0x0F, 0x0E, 0x0B,                    // label normal, selected, shortcut
                   0x70, 0x30, 0xF0, 0x78, 0x74, 0x08,  // buttons
                   0x0F, 0x0E, 0x0B,                    // clusters
                   0x70, 0x1F, 0x0E,                    // input line
                   0x70, 0x07, 0x07, 0x70,              // history
                   0x0F, 0x70, 0x0E, 0x07,              // list
                   0x0F, 0x08,                          // info pane, cluster disabled
                   0xF4};                               // focused button's hot letter
  return {0x07, {0x0F, 0x08, 0x0E, 0x70, 0x78, 0x74}, w, w, w, g, g, g};
}

Design mono() {
  WindowBlock w = {0x07, 0x0F, 0x0F, 0x07, 0x70, 0x07, 0x70, 0x07};
  DialogBlock g = {0x70, 0x7F, 0x7F, 0x07, 0x07,        // gray-on-white frame, scroll bar
                   0x70,                                // static text
                   0x70, 0x7F, 0x0F,                    // labels
                   0x07, 0x07, 0x70, 0x78, 0x0F, 0x78,  // buttons (shadow on the body)
                   0x70, 0x0F, 0x7F,                    // clusters
                   0x07, 0x0F, 0x0F,                    // input line
                   0x07, 0x70, 0x07, 0x07,              // history
                   0x70, 0x07, 0x0F, 0x78,              // list
                   0x07, 0x78, 0x7F};                   // focused button's hot letter
  // The menu bar, the menus and the status line are dark, so that their hot letters are
  // white on black, which any terminal's shades tell from the gray text; white on gray, the
  // only light mark there is, would be faint.
  return {0x07, {0x07, 0x08, 0x0F, 0x70, 0x78, 0x7F}, w, w, w, g, g, g};
}

Design ocean() {
  WindowBlock blue = {0x13, 0x1F, 0x1A, 0x31, 0x31, 0x1B, 0x71, 0x1F};
  WindowBlock cyan = {0x31, 0x3F, 0x3E, 0x13, 0x13, 0x30, 0x1F, 0x3F};
  WindowBlock gray = {0x71, 0x7F, 0x79, 0x13, 0x13, 0x71, 0x1F, 0x7F};
  DialogBlock g = {0x31, 0x3F, 0x3A, 0x13, 0x13,        // frame, icons, scroll bar
                   0x30,                                // static text
                   0x30, 0x3F, 0x34,                    // labels
                   0x17, 0x1B, 0x1F, 0x18, 0x1E, 0x30,  // buttons
                   0x30, 0x31, 0x34,                    // clusters
                   0x17, 0x1F, 0x1A,                    // input line
                   0x1F, 0x13, 0x13, 0x13,              // history
                   0x1B, 0x30, 0x1E, 0x13,              // list
                   0x1F, 0x38, 0x1E};                   // focused button's hot letter
  DialogBlock b = g;
  b[0] = 0x1B, b[1] = 0x1F, b[2] = 0x1A, b[5] = 0x1B, b[6] = 0x1B, b[7] = 0x1F, b[8] = 0x1E;
  b[14] = 0x10, b[15] = 0x1B, b[16] = 0x1F, b[17] = 0x1E, b[30] = 0x18;
  b[9] = 0x30, b[10] = 0x31, b[11] = 0x70, b[12] = 0x38, b[13] = 0x3E, b[31] = 0x71;
  return {0x13, {0x30, 0x38, 0x34, 0x1F, 0x17, 0x1E}, blue, cyan, gray, g, b, g};
}

bool save(const std::string& folder, const char* name, const Bytes& bytes) {
  if (bytes.size() != tui::kPaletteSize) {
    std::fprintf(stderr, "%s: %zu bytes, not %d\n", name, bytes.size(), tui::kPaletteSize);
    return false;
  }
  std::string path = folder + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out.fail()) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "palettes";
  const Bytes standard(tui::standardPalette(tui::PaletteKind::Color));
  bool ok = save(folder, "QUELBX.PAL", standard);
  ok = save(folder, "STANDARD.PAL", standard) && ok;
  ok = save(folder, "CONTRAST.PAL", build(contrast())) && ok;
  ok = save(folder, "MONO.PAL", build(mono())) && ok;
  ok = save(folder, "OCEAN.PAL", build(ocean())) && ok;
  return ok ? 0 : 1;
}
