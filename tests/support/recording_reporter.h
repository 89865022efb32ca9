#pragma once
// A reporter for tests: keeps every message, and is the reporter in use while it lives.

#include <string>
#include <string_view>
#include <vector>

#include "sys/reporter.h"

namespace qb {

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
