#pragma once
// A reporter for tests: keeps every message, and is the reporter in use while it lives. It
// takes messages as the screen's error box does (code page 437), or, made with
// Text::Utf8, as standard error does.

#include <string>
#include <string_view>
#include <vector>

#include "sys/reporter.h"

namespace qb {

class RecordingReporter : public ScopedReporter {
 public:
  enum class Text { Cp437, Utf8 };
  explicit RecordingReporter(Text text = Text::Cp437) : text_(text) {}
  void error(std::string_view text) override { messages.emplace_back(text); }
  bool takesCp437() const override { return text_ == Text::Cp437; }
  std::vector<std::string> messages;

 private:
  Text text_;
};

}  // namespace qb
