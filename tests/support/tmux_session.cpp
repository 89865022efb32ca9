/*
 * Drives a terminal program through the tmux command line: each action or query is a shell command
 * whose output comes back as a string. The constructor starts a server under a socket name of its
 * own, and later calls reach it by that name until the destructor kills it. The exit code takes
 * another way, through a file that the shell writes in the working folder.
 */
#include "support/tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Within single quotes the shell takes all but a single quote literally, so that one is closed,
// escaped and reopened: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// Runs `cmd` through the shell and returns what it wrote to its standard output.
std::string run(const std::string& cmd) {
  struct Closer {
    void operator()(FILE* f) const { pclose(f); }
  };
  // The status from pclose is dropped, so callers can judge a command by its output alone.
  const std::unique_ptr<FILE, Closer> p(popen(cmd.c_str(), "r"));
  if (!p) throw std::runtime_error("cannot run " + cmd);
  std::string out;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), p.get())) > 0) out.append(buf.data(), n);
  return out;
}

std::string uniqueName(const char* prefix) {
  std::random_device rd;
  return std::string(prefix) + std::to_string(getpid()) + "-" + std::to_string(rd() % 1000000);
}

}  // namespace

TmuxSession::TmuxSession(const fs::path& cwd, const std::string& command, int width, int height,
                         const std::vector<std::string>& env)
    : socket_(uniqueName("qb")), cwd_(cwd) {
  std::error_code ec;
  // A .exit left by an earlier session in this folder would make waitExit() return the old code at
  // once.
  fs::remove(cwd_ / ".exit", ec);
  std::string envs;
  // Entries go in unquoted, as NAME=value words before the command, so the shell splits and
  // expands them.
  for (const auto& e : env) envs += e + " ";
  // The code is written under another name and then renamed, so that a poll never finds .exit
  // created but still empty.
  std::string inner = "cd " + quote(cwd.string()) + " && " + envs + command +
                      "; echo $? > .exit.tmp; mv .exit.tmp .exit";
  // Two shells read this line, the one popen starts and the one tmux starts, so inner is quoted
  // twice. -f /dev/null keeps the user's tmux configuration out.
  std::string cmd = "tmux -L " + socket_ + " -f /dev/null new-session -d -x " +
                    std::to_string(width) + " -y " + std::to_string(height) +
                    " -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=screen-256color " +
                    quote("sh -c " + quote(inner));
  // The pane is kept after the program ends so its modes can still be read.
  run(cmd + " \\; set-option -g remain-on-exit on \\; set-option -g escape-time 0 2>&1");
}

TmuxSession::~TmuxSession() {
  try {
    run("tmux -L " + socket_ + " kill-server 2>/dev/null");
  } catch (const std::exception&) {  // nothing to end when no shell could be started
  }
}

std::string TmuxSession::tmux(const std::string& args) const {
  return run("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

void TmuxSession::keys(const std::string& k) {
  // Left unquoted so that "M-x Enter" sends two keys.
  tmux("send-keys " + k);
}

void TmuxSession::text(const std::string& literal) {
  tmux("send-keys -l -- " + quote(literal));  // -- : a text may start with a minus
}

std::string TmuxSession::screen() const {
  return tmux("capture-pane -p");
}

std::vector<std::string> TmuxSession::rows() const {
  std::vector<std::string> out;
  std::stringstream ss(screen());
  std::string line;
  while (std::getline(ss, line)) out.push_back(line);
  return out;
}

bool TmuxSession::waitFor(const std::function<bool(const std::string&)>& pred,
                          std::chrono::milliseconds timeout) const {
  return qb::test::WaitUntil([&] { return pred(screen()); }, timeout);
}

bool TmuxSession::waitForText(const std::string& needle, std::chrono::milliseconds t) const {
  return waitFor([&](const std::string& s) { return s.find(needle) != std::string::npos; }, t);
}

bool TmuxSession::waitForGone(const std::string& needle, std::chrono::milliseconds t) const {
  // An empty screen passes too, so wait for the text to appear before waiting for it to go.
  return waitFor([&](const std::string& s) { return s.find(needle) == std::string::npos; }, t);
}

int TmuxSession::waitExit(std::chrono::milliseconds timeout) const {
  return WaitForExitCode(cwd_ / ".exit", timeout);
}

std::string TmuxSession::display(const std::string& format) const {
  std::string s = tmux("display -p " + quote(format));
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string TmuxSession::modes() const {
  return display("#{alternate_on} #{mouse_any_flag}");
}

std::string TmuxSession::allModes() const {
  return display(
      "#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag} #{keypad_flag} "
      "#{keypad_cursor_flag} #{cursor_flag} #{wrap_flag} #{insert_flag} #{origin_flag}");
}

int TmuxSession::programPid() const {
  std::string shell = display("#{pane_pid}");
  // Going through atoi lets only a number reach the command line.
  std::string child = run("pgrep -P " + std::to_string(std::atoi(shell.c_str())) + " | head -1");
  return std::atoi(child.c_str());
}

namespace {
// An SGR mouse report: button code, 1-based coordinates, M for press or motion, m for release.
std::string sgr(int code, int x, int y, char kind) {
  // A press at x 4, y 2 gives ESC followed by [<0;5;3M.
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(x + 1) + ";" +
         std::to_string(y + 1) + kind;
}
std::string hexBytes(const std::string& bytes) {
  std::string hex;
  char b[4];
  // As unsigned char, a byte from 0x80 up is not sign-extended and keeps to two digits.
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02x", c);
    hex += std::string(" ") + b;
  }
  return hex;
}
}  // namespace

void TmuxSession::click(int x, int y) {
  // Press and release travel in one send-keys call, as hexadecimal bytes.
  tmux("send-keys -H" + hexBytes(sgr(0, x, y, 'M') + sgr(0, x, y, 'm')));
}

void TmuxSession::drag(int x1, int y1, int x2, int y2) {
  // 32 marks motion with the left button held.
  tmux("send-keys -H" + hexBytes(sgr(0, x1, y1, 'M') + sgr(32, x2, y2, 'M') + sgr(0, x2, y2, 'm')));
}

int WaitForExitCode(const fs::path& file, std::chrono::milliseconds timeout) {
  // Stays -1 while the file is missing or empty, because the read then fails before it touches
  // code.
  int code = -1;
  qb::test::WaitUntil(
      [&] {
        std::ifstream in(file);
        return static_cast<bool>(in >> code);
      },
      timeout);
  return code;
}

int CellColumn(const std::string& row, const std::string& needle) {
  const auto at = row.find(needle);
  if (at == std::string::npos) return -1;
  int cells = 0;
  // Takes one cell for each character: in "║ Ok", "Ok" is at byte 4 but in column 2.
  for (std::size_t i = 0; i < at; ++i)
    if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++cells;
  return cells;
}

}  // namespace e2e
