#pragma once
// Long work on the screen: a box on the desktop that says what is being done and how far it has
// come, shown once the work has taken a moment, while the work looks for Esc between its steps.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "sys/progress.h"

namespace tui {
class Application;
class Dialog;
class StaticText;
}  // namespace tui

namespace qb {

class ProgressBox : public Progress {
 public:
  // The box shows when the work has gone on for `delayMs`; every `intervalMs` (0: at every
  // step) the work looks at the keys and the box is drawn again.
  explicit ProgressBox(tui::Application& app, int delayMs = 300, int intervalMs = 50);
  ~ProgressBox() override;
  ProgressBox(const ProgressBox&) = delete;
  ProgressBox& operator=(const ProgressBox&) = delete;

  void begin(std::string_view text) override;
  void say(std::string_view text) override;
  // False once Esc was pressed or the program must end (a signal, the terminal gone), until
  // end().
  bool advance(std::uint64_t done, std::uint64_t total) override;
  bool goOn() override;
  void end() override;

  // The text the box shows: what is being done, how far (a bar and a percentage, when the total
  // is known), and how to give it up.
  static std::string BoxText(std::string_view text, std::uint64_t done, std::uint64_t total);

 private:
  using Clock = std::chrono::steady_clock;
  bool look();  // draws the box when it is due and reads the keys; false when the work must stop
  void hide();

  tui::Application& app_;
  std::chrono::milliseconds delay_;
  std::chrono::milliseconds interval_;
  bool working_ = false;
  bool stopped_ = false;
  std::string text_;
  std::uint64_t done_ = 0;
  std::uint64_t total_ = 0;
  unsigned steps_ = 0;
  Clock::time_point started_;
  Clock::time_point lastLook_;
  tui::Dialog* box_ = nullptr;
  tui::StaticText* line_ = nullptr;
};

}  // namespace qb
