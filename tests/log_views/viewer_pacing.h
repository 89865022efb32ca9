#pragma once
// Log viewer tests set how its work is spread over time, so that a pass in slices and the looks
// at the file come exactly where the test wants them; the standard pacing is back afterwards.

#include <chrono>
#include <cstddef>

#include "log_views/log_viewer.h"

namespace qb::test {

class ViewerPacing {
 public:
  // The pass reads `step` bytes before the first screen and in each idle time, no more (and
  // goes no further to keep the place in a file read again); the file is looked at every
  // `check` (each idle time with 0).
  explicit ViewerPacing(std::size_t step, std::chrono::milliseconds check = {}) {
    LogViewer::pacing = {std::chrono::milliseconds(0), std::chrono::milliseconds(0), step, check,
                         std::chrono::milliseconds(0)};
  }
  ~ViewerPacing() { LogViewer::pacing = LogViewer::StandardPacing; }
  ViewerPacing(const ViewerPacing&) = delete;
  ViewerPacing& operator=(const ViewerPacing&) = delete;
};

}  // namespace qb::test
