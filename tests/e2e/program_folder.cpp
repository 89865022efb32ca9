/*
 * Gives each test a temporary folder with its own copy of the built program, to which it can add
 * shipped palettes and a shell script, bin/lp, that stands in for the print spooler once bin is on
 * the PATH.
 */
#include "e2e/program_folder.h"

#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

fs::path builtProgram() {
  return QB_PROGRAM;
}

ProgramFolder::ProgramFolder() : TempFolder("quelbrix-e2e") {
  fs::copy_file(builtProgram(), program());
  fs::permissions(path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

void ProgramFolder::copyShippedPalette(const std::string& name) const {
  const fs::path shipped = builtProgram().parent_path() / name;
  if (!fs::exists(shipped)) throw std::runtime_error("no palette " + shipped.string());
  fs::copy_file(shipped, path() / name);
}

void ProgramFolder::fakeSpooler(const std::string& body) const {
  write("bin/lp", "#!/bin/sh\n" + body);
  // Without the execute bit, a search of the PATH would not run the script.
  fs::permissions(path() / "bin" / "lp", fs::perms::owner_all);
}

}  // namespace e2e
