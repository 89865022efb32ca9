#pragma once
// An application that records every command event reaching it, for menu and status-line tests.

#include <vector>

#include "tui/views/application.h"

namespace tui {

class RecordingApp : public Application {
 public:
  using Application::Application;
  void handleEvent(Event& e) override;
  std::vector<Command> commands;
};

}  // namespace tui
