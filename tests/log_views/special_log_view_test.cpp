// View Log of a log that is not a regular file of the folder (a FIFO without a writer, a link to
// /dev/zero, a link to a file elsewhere): refused at once with its own message, and no window.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "log_views/view_log.h"
#include "support/recording_reporter.h"
#include "support/temp_folder.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/window.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

TEST(SpecialLogView, IsRefusedAtOnceWithoutAWindow) {
  const test::TempFolder folder("qb_speciallog");
  const std::string log = folder.file("ABCDEFGH.LOG");
  tui::HeadlessDriver driver(80, 25);
  tui::Application app(driver);
  RecordingReporter messages;
  for (const std::string kind : {"fifo", "zero", "outside"}) {
    fs::remove(log);
    if (kind == "fifo")
      ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
    else
      fs::create_symlink(kind == "zero" ? "/dev/zero" : "/etc/hostname", log);
    messages.messages.clear();
    ViewLog(app, log);
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Could not open " + log}) << kind;
    int windows = 0;
    for (const auto& c : app.desktop()->children())
      windows += dynamic_cast<tui::Window*>(c.get()) != nullptr;
    EXPECT_EQ(windows, 0) << kind;
  }
}

}  // namespace
}  // namespace qb
