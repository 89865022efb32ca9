#include "app/progress_box.h"

#include <memory>

#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/dialog.h"
#include "tui/views/static_text.h"

namespace qb {

namespace {

constexpr int kBarWidth = 40;
// Steps between two looks at the clock: a step may be one line of a long log.
constexpr unsigned kStepsPerClockLook = 64;

}  // namespace

ProgressBox::ProgressBox(tui::Application& app, int delayMs, int intervalMs)
    : app_(app), delay_(delayMs), interval_(intervalMs) {}

ProgressBox::~ProgressBox() {
  hide();
}

std::string ProgressBox::BoxText(std::string_view text, std::uint64_t done, std::uint64_t total) {
  std::string s = "\x03";
  s += text;
  s += "\r\r\x03";
  if (total > 0) {
    const std::uint64_t part = done >= total ? 100 : done * 100 / total;
    const int filled = static_cast<int>(part * kBarWidth / 100);
    s.append(static_cast<std::size_t>(filled), '\xDB');
    s.append(static_cast<std::size_t>(kBarWidth - filled), '\xB0');
    s += ' ';
    s += std::to_string(part);
    s += '%';
  }
  s += "\r\x03Press Esc to give up.";
  return s;
}

void ProgressBox::begin(std::string_view text) {
  working_ = true;
  stopped_ = false;
  text_ = text;
  done_ = total_ = 0;
  steps_ = 0;
  started_ = lastLook_ = Clock::now();
}

void ProgressBox::say(std::string_view text) {
  text_ = text;
  done_ = total_ = 0;
  if (line_ != nullptr) line_->setText(BoxText(text_, done_, total_));
}

bool ProgressBox::advance(std::uint64_t done, std::uint64_t total) {
  done_ = done;
  total_ = total;
  // Only every so many steps past the signal check: reading the clock costs more than a step.
  if (interval_.count() > 0 && ++steps_ % kStepsPerClockLook != 0 && !stopped_) {
    if (app_.terminating() || app_.driver().terminateRequested()) stopped_ = true;
    return !stopped_;
  }
  return goOn();
}

bool ProgressBox::goOn() {
  if (stopped_) return false;
  // A signal or a terminal gone: at once, whatever the step.
  if (app_.terminating() || app_.driver().terminateRequested() || !look()) stopped_ = true;
  return !stopped_;
}

bool ProgressBox::look() {
  const Clock::time_point now = Clock::now();
  if (now - lastLook_ < interval_) return true;
  lastLook_ = now;
  if (working_ && box_ == nullptr && now - started_ >= delay_ && app_.desktop() != nullptr) {
    auto box = std::make_unique<tui::Dialog>(tui::Rect{0, 0, 60, 9}, "Please wait");
    box->options |= tui::ofCentered;
    line_ = box->insert(
        std::make_unique<tui::StaticText>(tui::Rect{2, 2, 58, 7}, BoxText(text_, done_, total_)));
    box_ = app_.desktop()->insert(std::move(box));
  }
  if (box_ != nullptr) {
    line_->setText(BoxText(text_, done_, total_));
    app_.drawScreen();
  }
  // Esc gives the work up; every other key and the mouse wait until it is done.
  tui::Event e;
  while (app_.pollEvent(e))
    if (e.isKey() && e.key == tui::kbEsc) return false;
  return !app_.terminating();
}

void ProgressBox::end() {
  working_ = false;
  stopped_ = false;
  hide();
}

void ProgressBox::hide() {
  if (box_ != nullptr && app_.desktop() != nullptr) {
    app_.desktop()->destroy(box_);
    app_.invalidate();
  }
  box_ = nullptr;
  line_ = nullptr;
}

}  // namespace qb
