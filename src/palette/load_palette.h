#pragma once
// Palette files: raw attribute bytes, byte k the attribute of palette entry k + 1, no header.
// A complete file has 127 bytes, one for every entry of the application palette.

#include <optional>
#include <string>

namespace tui {
class Application;
}

namespace qb {

// The longest palette file read: one read of at most this many bytes.
inline constexpr std::size_t kPaletteReadSize = 255;

// Reads the palette file at `path` as LoadPalette does, without putting it into effect: the
// file is opened for reading and writing, read once (at most 255 bytes) and closed. Returns
// the bytes read, or nothing after reporting "Unable to load " + path when the open, the read
// or the close fails.
std::optional<std::string> ReadPaletteFile(const std::string& path);

// Puts the palette file at `path` into effect: the application palette becomes the file's
// bytes, its length the number of bytes read (bytes after the 127th are ignored, so a longer
// file sets all 127 entries and no more), and the whole screen is redrawn. An empty file gives
// an empty palette, in which every colour is the error attribute. Returns false after
// reporting "Unable to load " + path when the file cannot be opened, read or closed; the
// palette is then unchanged.
bool LoadPalette(tui::Application& app, const std::string& path);

}  // namespace qb
