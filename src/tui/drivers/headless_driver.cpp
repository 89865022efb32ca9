/*
 * Plays a queued script as if it were a terminal. The building methods append steps to script_ and
 * return the driver for chaining; nextEvent takes them from the front without waiting, and an
 * empty Event stands for no input. present keeps only the latest screen, so an action sees what
 * was presented before the nextEvent call that reached it.
 */
#include "tui/drivers/headless_driver.h"

namespace tui {

HeadlessDriver::HeadlessDriver(int width, int height, int colors)
    : size_{width, height}, colors_(colors), screen_(width, height) {}

HeadlessDriver& HeadlessDriver::push(const Event& e) {
  script_.emplace_back(e);
  return *this;
}

HeadlessDriver& HeadlessDriver::push(std::initializer_list<Event> events) {
  for (const auto& e : events) push(e);
  return *this;
}

HeadlessDriver& HeadlessDriver::type(std::string_view text) {
  for (unsigned char c : text) push(charDown(c));
  return *this;
}

HeadlessDriver& HeadlessDriver::then(std::function<void()> f) {
  script_.emplace_back(std::move(f));
  return *this;
}

HeadlessDriver& HeadlessDriver::resizeTo(int width, int height) {
  script_.emplace_back(Resize{{width, height}});
  return *this;
}

HeadlessDriver& HeadlessDriver::terminate() {
  script_.emplace_back(Terminate{});
  return *this;
}

HeadlessDriver& HeadlessDriver::idle() {
  script_.emplace_back(Idle{});
  return *this;
}

Event HeadlessDriver::nextEvent(int /*timeoutMs*/) {
  while (!script_.empty()) {
    // Off the queue before it is run, as an action may add steps itself; those go to the end.
    Step step = std::move(script_.front());
    script_.pop_front();
    if (auto* e = std::get_if<Event>(&step)) return *e;
    if (auto* f = std::get_if<std::function<void()>>(&step)) {
      (*f)();
      // An action gives no event, so the same call goes on to the next step.
      continue;
    }
    if (auto* r = std::get_if<Resize>(&step)) {
      size_ = r->size;
      return Event{};  // the application notices the new size
    }
    if (std::holds_alternative<Idle>(step)) return Event{};
    terminated_ = true;
    return Event{};
  }
  terminated_ = true;
  return Event{};
}

void HeadlessDriver::present(const CellBuffer& screen, Point cursor, bool cursorVisible,
                             bool /*blockCursor*/) {
  screen_ = screen;
  cursor_ = cursor;
  cursorVisible_ = cursorVisible;
  ++presents_;
}

}  // namespace tui
