// Paths in messages are made for the reporter in use: code page 437 for one that shows them on
// the screen, the file system's UTF-8 for one that writes lines of text.

#include <gtest/gtest.h>

#include <string>

#include "support/recording_reporter.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"

namespace qb {
namespace {

constexpr const char* kFolder = "/srv/B\xC3\xBCro/\xE2\x82\xAC";  // "Büro" and a euro sign

TEST(MessagePathTest, FollowsTheReporterInUse) {
  EXPECT_EQ(MessagePath(kFolder), kFolder) << "standard error takes UTF-8";
  {
    RecordingReporter screen;
    EXPECT_EQ(MessagePath(kFolder), "/srv/B\x81ro/?");
    EXPECT_EQ(MessagePath(kFolder), ShownPath(kFolder));
    {
      RecordingReporter line(RecordingReporter::Text::Utf8);
      EXPECT_EQ(MessagePath(kFolder), kFolder);
    }
    EXPECT_EQ(MessagePath(kFolder), "/srv/B\x81ro/?");
  }
  EXPECT_EQ(MessagePath(kFolder), kFolder);
}

}  // namespace
}  // namespace qb
