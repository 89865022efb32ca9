#pragma once
// The companion's long work shown on standard error when that is a terminal: one line saying
// what is being done and how far it has come, drawn over itself at most ten times a second and
// erased when the work ends, so that nothing of it stays among the messages or in a file.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sys/progress.h"

namespace qb {

class TerminalProgress : public Progress {
 public:
  // Draws on the descriptor `fd` (not owned), which the caller has found to be a terminal.
  explicit TerminalProgress(int fd);
  ~TerminalProgress() override;
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // Work may nest (a wait for the lock inside an import): the innermost is shown, and the one
  // around it again when it ends. The texts of the companion are UTF-8.
  void begin(std::string_view text) override;
  void say(std::string_view text) override;
  bool advance(std::uint64_t done, std::uint64_t total) override;
  bool goOn() override;
  void end() override;

  // Takes the line off the terminal before other text is written there; the next step of the
  // work draws it again.
  void clear();

 private:
  struct Work {
    std::string text;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
  };
  // Draws the line when `now` is set or a tenth of a second has passed since the last time.
  void draw(bool now);

  int fd_;
  std::vector<Work> work_;
  std::chrono::steady_clock::time_point drawn_{};
  bool shown_ = false;
  bool countShown_ = false;  // the line shown has the work's count
};

// The progress line of the companion, when one is shown: clears it (TerminalProgress::clear).
// Called before a message or the output is written; does nothing when no line is shown.
void ClearProgressLine();
// Makes `p` the line that ClearProgressLine clears (nullptr: none).
void SetProgressLine(TerminalProgress* p);

}  // namespace qb
