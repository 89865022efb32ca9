/*
 * Stores each command before the base class handles the event.
 */
#include "support/recording_app.h"

namespace tui {

void RecordingApp::handleEvent(Event& e) {
  if (e.type == EventType::Command) commands.push_back(e.command);
  Application::handleEvent(e);
}

}  // namespace tui
