#pragma once
// The application object: builds the bars from the command table, opens the register at
// start-up, runs each of the program's commands' flow as the table gives it, and closes
// everything in order at the end.

#include <memory>
#include <string>

#include "app/message_box_reporter.h"
#include "app/progress_box.h"
#include "tui/views/application.h"

namespace tui {
class MenuBar;
class StatusLine;
}  // namespace tui

namespace qb {

class StockApp : public tui::Application {
 public:
  // Starts the program over `driver` with its data in `dataDir` (ending in "/"):
  // opens or creates the register and loads the palette file.
  StockApp(tui::Driver& driver, std::string dataDir);
  // Shutdown: the desktop with its windows, the bars, the screen, then the register.
  ~StockApp() override;
  StockApp(const StockApp&) = delete;
  StockApp& operator=(const StockApp&) = delete;

  // The event loop; returns at once after the fatal start-up failure.
  void run();

  // False after the fatal start-up failure.
  bool started() const { return !fatal_; }

  void handleEvent(tui::Event& e) override;
  void outOfMemory() override;

  static std::unique_ptr<tui::MenuBar> initMenuBar(tui::Rect r);
  static std::unique_ptr<tui::StatusLine> initStatusLine(tui::Rect r);

 private:
  MessageBoxReporter reporter_;
  ProgressBox progress_;
  bool fatal_ = false;
};

}  // namespace qb
