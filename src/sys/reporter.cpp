/*
 * Keeps the reporter in use, writing to stderr by default.
 */
#include "sys/reporter.h"

#include <cstdio>

namespace qb {

namespace {

class StderrReporter : public Reporter {
 public:
  void error(std::string_view text) override {
    // The precision bounds the output, as a string_view need not end in a null byte.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  bool takesCp437() const override { return false; }
};

StderrReporter stderrReporter;
constinit ProcessSeam<Reporter> seam(stderrReporter);

}  // namespace

Reporter& reporter() {
  return seam.current();
}
void setReporter(Reporter* replacement) {
  seam.install(replacement);
}

ScopedReporter::ScopedReporter() : scope_(seam, *this) {}

}  // namespace qb
