/*
 * Checks log names by shape alone, and looks for an unused one by drawing at random, a limited
 * number of times, while lstat finds an entry of that name in the program folder.
 */
#include "stock/log_name.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "sys/os.h"
#include "sys/program_dir.h"

namespace qb {

namespace {

bool LogExists(std::string_view logName) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link counts as taken even when its target is gone.
  return os().lstat(ProgramDir + std::string(logName), &st) == 0;
}

}  // namespace

bool IsLogName(std::string_view name) {
  if (name.size() != 12 || name.substr(8) != ".LOG") return false;
  return std::ranges::all_of(
      name.substr(0, 8), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

std::string NewLogName() {
  const std::uint64_t seed = os().clockNanos();
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  std::mt19937 gen(seq);
  // Codes 1 to 90 end at 'Z'; the loop drops those outside 0-9 and A-Z, which leaves the 36 kept
  // ones equally likely.
  std::uniform_int_distribution<int> draw(1, 90);
  std::string name;
  while (name.size() < 8) {
    const int c = draw(gen);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) name.push_back(static_cast<char>(c));
  }
  return name;
}

std::string FreeLogName(std::string logName) {
  for (int tries = 0; tries < 16 && LogExists(logName); ++tries) logName = NewLogName() + ".LOG";
  return logName;
}

}  // namespace qb
