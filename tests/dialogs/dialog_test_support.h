#pragma once
// Test support for the dialogs: a headless application over a temporary register, whose
// failure reports show as real error boxes on the headless screen and are also kept.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_register.h"
#include "sys/reporter.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/message_box.h"

namespace qb::test {

// Shows each report in the error box (so a script can close it) and keeps its text.
class BoxReporter : public ScopedReporter {
 public:
  explicit BoxReporter(tui::Application& app) : app_(app) {}
  void error(std::string_view text) override {
    messages.emplace_back(text);
    tui::messageBox(app_, text, tui::MessageKind::Error);
  }
  std::vector<std::string> messages;

 private:
  tui::Application& app_;
};

// The key events of typing `text`, one character a key.
inline std::vector<tui::Event> Typed(std::string_view text) {
  std::vector<tui::Event> out;
  for (char c : text) out.push_back(tui::charDown(static_cast<std::uint8_t>(c)));
  return out;
}

// The events of `parts`, one after the other: a script of keys put together from pieces.
inline std::vector<tui::Event> Joined(std::initializer_list<std::vector<tui::Event>> parts) {
  std::vector<tui::Event> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class DialogTest : public RegisterTest {
 protected:
  // The bytes of screen row `y` from column `x`, `width` cells long.
  std::string cells(int x, int y, int width) const {
    return driver.screen().rowBytes(y).substr(static_cast<size_t>(x), static_cast<size_t>(width));
  }

  tui::HeadlessDriver driver;
  tui::Application app{driver};
  BoxReporter boxes{app};
};

}  // namespace qb::test
