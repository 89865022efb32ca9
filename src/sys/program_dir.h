#pragma once
// Where the program keeps its data: the directory of its own program file.

#include <string>
#include <string_view>

namespace qb {

// The directory of the program file, with a trailing "/". Every data file path starts with it.
extern std::string ProgramDir;

// The directory part of `exePath` with a trailing "/"; "/" when the path has no directory.
std::string ProgramDirOf(std::string_view exePath);

// The directory of the running program file as the kernel records it (/proc/self/exe),
// falling back to `argv0` when that cannot be read.
std::string FindProgramDir(std::string_view argv0);

}  // namespace qb
