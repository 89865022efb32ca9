#include "sys/reporter.h"

#include <cstdio>

namespace qb {

namespace {

class StderrReporter : public Reporter {
 public:
  void error(std::string_view text) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  bool takesCp437() const override { return false; }
};

StderrReporter stderrReporter;
Reporter* current = &stderrReporter;

}  // namespace

Reporter& reporter() {
  return *current;
}
void setReporter(Reporter* replacement) {
  current = replacement ? replacement : &stderrReporter;
}

}  // namespace qb
