#pragma once
// The three standard application palettes, laid out in the blocks every view relies on:
//   1 desktop, 2-7 menus and status line, 8-15 blue windows, 16-23 cyan windows,
//   24-31 gray windows, 32-63 gray dialogs, 64-95 blue dialogs, 96-127 cyan dialogs.
// A window block:  1 frame passive, 2 frame active, 3 frame icons, 4 scroll bar page,
//   5 scroll bar controls, 6 scroller normal text, 7 scroller selected text, 8 unused.
// A dialog block: 1-5 as a window, 6 static text, 7 label normal, 8 label selected,
//   9 label shortcut, 10 button normal, 11 button default, 12 button selected,
//   13 button disabled, 14 button shortcut, 15 button shadow, 16 cluster normal,
//   17 cluster selected, 18 cluster shortcut, 19 input normal, 20 input selected,
//   21 input arrows, 22 history arrow, 23 history sides, 24 history scroll bar page,
//   25 history scroll bar controls, 26 list normal, 27 list focused, 28 list selected,
//   29 list divider, 30 information pane, 31 cluster disabled, 32 button shortcut on the
//   focused face (its background the same as 12's; a palette where it is not, one made when
//   the entry was unused, gets 12 with the character colour's brightness turned over).
// Menus: 2 normal, 3 disabled, 4 shortcut, 5 selected, 6 selected disabled,
//   7 selected shortcut.

#include <string_view>

namespace tui {

enum class PaletteKind { Color, BlackWhite, Monochrome };

inline constexpr int kPaletteSize = 127;

// The 127 bytes of a standard palette.
std::string_view standardPalette(PaletteKind kind);

// Palette indices of the blocks, for views that choose their colours.
inline constexpr int kBlueWindowBase = 8;
inline constexpr int kCyanWindowBase = 16;
inline constexpr int kGrayWindowBase = 24;
inline constexpr int kGrayDialogBase = 32;
inline constexpr int kBlueDialogBase = 64;
inline constexpr int kCyanDialogBase = 96;

}  // namespace tui
