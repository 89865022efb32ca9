/*
 * Polls a condition, pausing 20 ms between checks.
 */
#include "support/wait_until.h"

#include <thread>

namespace qb::test {

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Read before done(), so a time-out always follows a check begun after the deadline.
    const bool last = std::chrono::steady_clock::now() >= end;
    if (done()) return true;
    if (last) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace qb::test
