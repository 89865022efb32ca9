#pragma once
// Runs the real program in a private tmux server over a temporary folder, for end-to-end
// tests: keys go in with send-keys, the screen comes back with capture-pane.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// A temporary folder holding a copy of the program file, so the program keeps its data
// there. Removed with everything in it at the end.
class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  const std::filesystem::path& path() const { return dir_; }
  std::filesystem::path program() const { return dir_ / "quelbrix"; }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  // The bytes of a file in the folder ("" when it is missing).
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& bytes) const;
  bool exists(const std::string& name) const;
  // The names of the files in the folder that end in `suffix`.
  std::vector<std::string> filesEndingIn(const std::string& suffix) const;

 private:
  std::filesystem::path dir_;
};

class TmuxSession {
 public:
  // Starts `command` (run by sh in `cwd`) in a new pane of `width` x `height`. The pane stays
  // after the command ends, and the command's exit code is written to <cwd>/.exit.
  TmuxSession(const std::filesystem::path& cwd, const std::string& command, int width = 80,
              int height = 25, const std::vector<std::string>& env = {});
  ~TmuxSession();

  // tmux key names ("F10", "M-x", "Enter", "Escape", "C-a") or literal text with literal=true.
  void keys(const std::string& k);
  void text(const std::string& literal);
  // The pane's rows as UTF-8 text.
  std::string screen() const;
  std::vector<std::string> rows() const;
  // Waits until the screen satisfies `pred` (or contains `needle`), for at most `timeout`.
  bool waitFor(const std::function<bool(const std::string&)>& pred,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool waitForText(const std::string& needle,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool waitForGone(const std::string& needle,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Waits for the program to end and returns its exit code (-1 on time-out).
  int waitExit(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // The pane's "alternate_on mouse_any_flag" modes, e.g. "0 0".
  std::string modes() const;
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

// Where the program under test was built.
std::filesystem::path builtProgram();

}  // namespace e2e
