#include "logs/log_changes.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qb {

namespace {
std::vector<LogChangeListener*>& Listeners() {
  static std::vector<LogChangeListener*> listeners;
  return listeners;
}
}  // namespace

LogChangeListener::LogChangeListener(std::function<void(const std::string& path)> heard)
    : heard_(std::move(heard)) {
  Listeners().push_back(this);
}

LogChangeListener::~LogChangeListener() {
  std::erase(Listeners(), this);
}

void AnnounceLogChange(const std::string& path) {
  // A listener may come or go while the others hear it: each one still there is told once.
  const std::vector<LogChangeListener*> now = Listeners();
  for (LogChangeListener* l : now)
    if (std::find(Listeners().begin(), Listeners().end(), l) != Listeners().end()) l->heard_(path);
}

}  // namespace qb
