#pragma once
// Polling with a deadline, for tests that wait on another process: never a fixed sleep.

#include <chrono>
#include <functional>

namespace qb::test {

inline constexpr std::chrono::milliseconds DefaultWait = std::chrono::seconds(10);

// Asks `done` every few milliseconds until it says yes (true) or `timeout` has passed (false).
// `done` is asked at least once, and once more at the deadline.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = DefaultWait);

}  // namespace qb::test
