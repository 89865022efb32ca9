#pragma once
// Long work as a test sees it: what it said, how far it came, and a stop after `stopAfter`
// questions (0: never). The progress in use while it lives.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sys/progress.h"

namespace qb {

class ScriptedProgress : public Progress {
 public:
  ScriptedProgress();
  ~ScriptedProgress() override;
  ScriptedProgress(const ScriptedProgress&) = delete;
  ScriptedProgress& operator=(const ScriptedProgress&) = delete;

  void begin(std::string_view text) override;
  void say(std::string_view text) override;
  bool advance(std::uint64_t d, std::uint64_t t) override;
  bool goOn() override;
  void end() override;

  std::vector<std::string> said;
  std::uint64_t done = 0, total = 0;
  int begins = 0, ends = 0, questions = 0, stopAfter = 0;
};

}  // namespace qb
