#pragma once
// The option that names the data folder, which the program and its companion both take:
// --dir DIR, or --dir=DIR.

#include <optional>
#include <string>
#include <string_view>

namespace qb {

// True when `arg` is the option, in either form.
bool IsDirOption(std::string_view arg);

// Reads the option at argv[i] into `dir`, moving `i` onto the folder when that is the next
// argument. False, with `refusal` set and `dir` left as it was, when the option names no folder
// ("option '--dir' needs a folder") or `dir` holds one already ("option '--dir' given twice").
bool ReadDirOption(int argc, const char* const* argv, int& i, std::optional<std::string>& dir,
                   std::string& refusal);

}  // namespace qb
