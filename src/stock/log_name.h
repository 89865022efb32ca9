#pragma once
// The names of the movement logs: which names are log names, drawing a new one, and drawing one
// that no file in the program folder has yet. Drawing reads the clock through the OS seam (os()).

#include <string>
#include <string_view>

namespace qb {

// True when `name` is exactly eight characters 0-9 or A-Z followed by ".LOG": the only log names
// that are used as paths.
bool IsLogName(std::string_view name);

// Eight characters, each uniformly one of 0-9 and A-Z; seeded from os().clockNanos() on every
// call. The caller appends ".LOG".
std::string NewLogName();

// `logName` when nothing of that name lies in ProgramDir (an item added at another desk since the
// name was drawn, or a log left behind, would have one); otherwise NewLogName() + ".LOG" drawn
// again until a name is free, at most 16 times, the last drawn name being returned when none was.
std::string FreeLogName(std::string logName);

}  // namespace qb
