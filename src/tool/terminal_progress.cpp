/*
 * Keeps a stack of running work and draws its top entry as one terminal line. begin and end push
 * and pop, say and advance change the top, and each ends in draw(), which limits how often counts
 * are redrawn. ClearProgressLine reaches the line through a shared pointer, which SetProgressLine
 * must set first.
 */
#include "tool/terminal_progress.h"

#include "sys/file_io.h"

namespace qb {

namespace {

constexpr std::chrono::milliseconds RedrawEvery{100};
// Carriage return, then erase to the end of the line.
constexpr std::string_view Erase = "\r\x1b[K";

TerminalProgress* shownLine = nullptr;

}  // namespace

TerminalProgress::TerminalProgress(int fd) : fd_(fd) {}

TerminalProgress::~TerminalProgress() {
  clear();
  // Keeps ClearProgressLine from reaching a destroyed object.
  if (shownLine == this) shownLine = nullptr;
}

void TerminalProgress::begin(std::string_view text) {
  work_.push_back({std::string(text)});
  draw(true);
}

void TerminalProgress::say(std::string_view text) {
  if (work_.empty()) return;
  // Replacing the entry also resets its counts to 0.
  work_.back() = {std::string(text)};
  draw(true);
}

bool TerminalProgress::advance(std::uint64_t done, std::uint64_t total) {
  if (!work_.empty()) {
    work_.back().done = done;
    work_.back().total = total;
    draw(false);
  }
  return true;
}

bool TerminalProgress::goOn() {
  draw(false);
  return true;
}

void TerminalProgress::end() {
  if (!work_.empty()) work_.pop_back();
  if (work_.empty())
    clear();
  else
    draw(true);
}

void TerminalProgress::clear() {
  if (!shown_) return;
  shown_ = false;
  WriteFully(fd_, Erase.data(), Erase.size());
}

void TerminalProgress::draw(bool now) {
  if (work_.empty()) return;
  const auto at = std::chrono::steady_clock::now();
  const Work& w = work_.back();
  // The first count of a piece of work is shown at once, the later ones as time passes.
  const bool counted = w.total > 0 || w.done > 0;
  // Skips a redraw within 100 ms, unless a first count is waiting to be shown.
  if (!now && shown_ && at - drawn_ < RedrawEvery && (countShown_ || !counted)) return;
  drawn_ = at;
  countShown_ = counted;
  std::string line(Erase);
  line += "quelbrix-tool: " + w.text;
  // The cap holds the figure at 100% when more is done than announced: 250 of 200 gives 100%.
  if (w.total > 0)
    line += ": " + std::to_string(std::min<std::uint64_t>(w.done, w.total) * 100 / w.total) + "%";
  else if (w.done > 0)
    line += ": " + std::to_string(w.done);
  shown_ = WriteFully(fd_, line.data(), line.size());
}

void ClearProgressLine() {
  if (shownLine) shownLine->clear();
}

void SetProgressLine(TerminalProgress* p) {
  shownLine = p;
}

}  // namespace qb
