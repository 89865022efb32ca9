#pragma once
// Helpers shared by the fuzz targets: a scratch folder in memory, and a check that stops the
// run with a message (libFuzzer then keeps the input that broke it). Files are written there
// with the tests' WriteBytes.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

namespace fuzz {

// A folder of this process's own, with a trailing "/": created once, removed at exit.
inline const std::string& ScratchDir() {
  static const qb::test::TempFolder folder("qb_fuzz", qb::test::TempFolder::Place::Memory);
  static const std::string dir = folder.path().string() + "/";
  return dir;
}

#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      abort();                                                                      \
    }                                                                               \
  } while (0)

}  // namespace fuzz
