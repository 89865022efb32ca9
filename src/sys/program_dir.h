#pragma once
// The folder of the program file, and the data folder in use.

#include <string>
#include <string_view>

namespace qb {

// The data folder in use, with a trailing "/": every data file's path starts with it. Set at the
// start to the folder that ChooseDataDir (data_dir.h) gives: the program file's own folder, or
// another one.
extern std::string ProgramDir;

// The directory part of `exePath` with a trailing "/"; "/" when the path has no directory.
std::string ProgramDirOf(std::string_view exePath);

// The directory of the running program file as the kernel records it (/proc/self/exe),
// falling back to `argv0` when that cannot be read.
std::string FindProgramDir(std::string_view argv0);

}  // namespace qb
