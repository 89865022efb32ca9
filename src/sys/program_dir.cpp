/*
 * Finds the folder of the running program by cutting its path after the last slash.
 */
#include "sys/program_dir.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace qb {

std::string ProgramDir;

std::string ProgramDirOf(std::string_view exePath) {
  auto slash = exePath.rfind('/');
  if (slash == std::string_view::npos) return "/";
  return std::string(exePath.substr(0, slash + 1));
}

std::string FindProgramDir(std::string_view argv0) {
  std::vector<char> buf(PATH_MAX + 1);
  for (;;) {
    // readlink cuts a long path silently, so a completely filled buffer is doubled and read again.
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return ProgramDirOf(argv0);
    if (static_cast<size_t>(n) < buf.size()) return ProgramDirOf(std::string_view(buf.data(), n));
    buf.resize(buf.size() * 2);
  }
}

}  // namespace qb
