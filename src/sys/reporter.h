#pragma once
// Where the program's error messages go. The application installs a reporter that shows each
// message in an error message box; until then, and in tools, messages go to stderr as UTF-8.

#include <string>
#include <string_view>

#include "sys/process_seam.h"

namespace qb {

class Reporter {
 public:
  virtual ~Reporter() = default;
  // Reports one failure to the user; returns when the user has seen it.
  virtual void error(std::string_view text) = 0;
  // The texts this reporter takes: code page 437, as the screen shows them (true), or UTF-8,
  // as a terminal's line shows them (false). Paths in messages are made for it (MessagePath).
  virtual bool takesCp437() const { return true; }
};

// The reporter in use.
Reporter& reporter();
// Installs `replacement` (not owned); nullptr restores the stderr reporter.
void setReporter(Reporter* replacement);

// A reporter that is the one in use while it lives, and puts back the one before it at its end.
class ScopedReporter : public Reporter {
 public:
  ScopedReporter();

 private:
  ProcessSeam<Reporter>::Scope scope_;
};

}  // namespace qb
