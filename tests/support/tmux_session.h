#pragma once
// Runs a program in a private tmux server, for end-to-end tests: keys go in with send-keys, the
// screen comes back with capture-pane, and every wait polls with a deadline.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/wait_until.h"

namespace e2e {

using qb::test::DefaultWait;

class TmuxSession {
 public:
  // Starts `command` (run by sh in `cwd`) in a new pane of `width` x `height`. The pane stays
  // after the command ends, and the command's exit code is written to <cwd>/.exit.
  TmuxSession(const std::filesystem::path& cwd, const std::string& command, int width = 80,
              int height = 25, const std::vector<std::string>& env = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Sends tmux key names ("F10", "M-x", "Enter", "Escape", "C-a"); text() sends literal text.
  void keys(const std::string& k);
  void text(const std::string& literal);
  // The pane's rows as UTF-8 text.
  std::string screen() const;
  std::vector<std::string> rows() const;
  // Waits until the screen satisfies `pred` (or contains `needle`), for at most `timeout`.
  bool waitFor(const std::function<bool(const std::string&)>& pred,
               std::chrono::milliseconds timeout = DefaultWait) const;
  bool waitForText(const std::string& needle,
                   std::chrono::milliseconds timeout = DefaultWait) const;
  bool waitForGone(const std::string& needle,
                   std::chrono::milliseconds timeout = DefaultWait) const;
  // Waits for the command to end and returns its exit code (-1 on time-out).
  int waitExit(std::chrono::milliseconds timeout = DefaultWait) const;
  // tmux's `display -p` of `format` (e.g. "#{pane_title}"), without the line end.
  std::string display(const std::string& format) const;
  // The pane's "alternate_on mouse_any_flag" modes, e.g. "0 0".
  std::string modes() const;
  // Every pane mode a full-screen program switches: alternate screen, mouse reporting and its
  // SGR form, keypad and cursor-key modes, cursor shown, wrapping, insert and origin modes.
  std::string allModes() const;
  // The process id of the program (the pane's shell's child), 0 when not found.
  int programPid() const;
  // tmux's mouse event: a left click at column x, row y (0-based), sent as SGR bytes.
  void click(int x, int y);
  // A left-button drag from (x1, y1) to (x2, y2) through one motion report.
  void drag(int x1, int y1, int x2, int y2);
  std::string tmux(const std::string& args) const;

 private:
  std::string socket_;
  std::filesystem::path cwd_;
};

// Waits until `file` holds an exit code and returns it (-1 on time-out).
int WaitForExitCode(const std::filesystem::path& file,
                    std::chrono::milliseconds timeout = DefaultWait);
// The cell column of `needle` in a UTF-8 screen row, or -1 when it is not there.
int CellColumn(const std::string& row, const std::string& needle);

}  // namespace e2e
