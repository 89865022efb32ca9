#pragma once
// Helpers shared by the fuzz targets: a scratch folder in memory, a file written there, and a
// check that stops the run with a message (libFuzzer then keeps the input that broke it).

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace fuzz {

// A folder of this process's own, created once, removed at exit.
inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string tmpl =
        std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/qb_fuzz_XXXXXX";
    if (!mkdtemp(tmpl.data())) abort();
    static std::string removeAtExit;
    removeAtExit = tmpl;
    atexit([] { std::system(("rm -rf '" + removeAtExit + "'").c_str()); });
    return tmpl + "/";
  }();
  return dir;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      abort();                                                                      \
    }                                                                               \
  } while (0)

}  // namespace fuzz
