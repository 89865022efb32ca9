#pragma once
// A reporter for tests: keeps every message, and is the reporter in use while it lives.

#include <string>
#include <string_view>
#include <vector>

#include "sys/reporter.h"

namespace qb {

class RecordingReporter : public ScopedReporter {
 public:
  void error(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

}  // namespace qb
