#pragma once
// The version of the program and its companion (the build reads it from here too).

#include <string_view>

namespace qb {

inline constexpr std::string_view ProgramVersion = "1.20";

}  // namespace qb
