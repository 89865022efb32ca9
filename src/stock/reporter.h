#pragma once
// Where the program's error messages go. The application installs a reporter that shows each
// message in an error message box; until then, and in tools, messages go to stderr.

#include <string>
#include <string_view>
#include <vector>

namespace qb {

class Reporter {
 public:
  virtual ~Reporter();
  // Reports one failure to the user; returns when the user has seen it.
  virtual void error(std::string_view text) = 0;
};

// The reporter in use.
Reporter& reporter();
// Installs `replacement` (not owned); nullptr restores the stderr reporter.
void setReporter(Reporter* replacement);

// For tests: keeps every message, and is the reporter in use while it lives.
class RecordingReporter : public Reporter {
 public:
  RecordingReporter();
  ~RecordingReporter() override;
  RecordingReporter(const RecordingReporter&) = delete;
  RecordingReporter& operator=(const RecordingReporter&) = delete;

  void error(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;

 private:
  Reporter* previous_;
};

}  // namespace qb
