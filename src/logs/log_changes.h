#pragma once
// The program's own writes to its logs, made known to whatever shows them: the log writer
// announces each line it has added, and the open log windows listen, so that they show it at
// once. Nothing here knows of windows.

#include <functional>
#include <string>

namespace qb {

// Hears every announcement while it lives.
class LogChangeListener {
 public:
  // Calls `heard` with the path of the log after each announcement.
  explicit LogChangeListener(std::function<void(const std::string& path)> heard);
  ~LogChangeListener();
  LogChangeListener(const LogChangeListener&) = delete;
  LogChangeListener& operator=(const LogChangeListener&) = delete;

 private:
  friend void AnnounceLogChange(const std::string& path);
  std::function<void(const std::string&)> heard_;
};

// Tells every listener that the program has just written to the log at `path`.
void AnnounceLogChange(const std::string& path);

}  // namespace qb
