#pragma once
// The program's folder for an end-to-end test: a temporary folder holding a copy of the program
// file, so the program keeps its data there.

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace e2e {

// Where the program under test was built.
std::filesystem::path builtProgram();

class ProgramFolder : public qb::test::TempFolder {
 public:
  // The folder, readable and searchable by every user, with the program copied into it.
  ProgramFolder();
  std::filesystem::path program() const { return path() / "quelbrix"; }
  // Copies the palette `name` that the build put beside the program (throws when there is none).
  void copyShippedPalette(const std::string& name = "QUELBX.PAL") const;
  // Puts a stand-in for the print spooler in bin/lp, a shell script of `body`; the program
  // finds it first when started with `PATH="$PWD/bin:$PATH"`.
  void fakeSpooler(const std::string& body) const;
};

}  // namespace e2e
