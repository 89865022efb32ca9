#pragma once
// Shows the program's failure reports in the error message box.

#include "sys/reporter.h"

namespace tui {
class Application;
}

namespace qb {

class MessageBoxReporter : public Reporter {
 public:
  explicit MessageBoxReporter(tui::Application& app) : app_(app) {}
  void error(std::string_view text) override;

 private:
  tui::Application& app_;
};

}  // namespace qb
