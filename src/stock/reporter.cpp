/*
 * Keeps one unsynchronised, never-null pointer to the reporter in use, with stderr as the
 * fallback.
 */
#include "stock/reporter.h"

#include <cstdio>

namespace qb {

Reporter::~Reporter() = default;

namespace {

class StderrReporter : public Reporter {
 public:
  void error(std::string_view text) override {
    // The precision bounds the read: a string_view need not end in a zero byte.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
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

RecordingReporter::RecordingReporter() : previous_(&reporter()) {
  setReporter(this);
}
RecordingReporter::~RecordingReporter() {
  // Nested recorders must end in reverse order, or a destroyed one is reinstated.
  setReporter(previous_);
}

}  // namespace qb
