// The progress line of the companion: drawn over itself, the work around a nested wait shown
// again when the wait ends, and erased before other text and at the end.

#include "tool/terminal_progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace qb {
namespace {

class TerminalProgressTest : public ::testing::Test {
 protected:
  TerminalProgressTest() { EXPECT_EQ(::pipe2(fds_, O_NONBLOCK), 0); }
  ~TerminalProgressTest() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  // What was drawn since the last call.
  std::string drawn() {
    std::string out;
    char buf[4096];
    for (ssize_t got; (got = ::read(fds_[0], buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<std::size_t>(got));
    return out;
  }
  int fds_[2] = {-1, -1};
};

TEST_F(TerminalProgressTest, DrawsTheInnermostWorkAndErasesTheLineAtTheEnd) {
  const std::string erase = "\r\x1b[K";
  TerminalProgress p(fds_[1]);
  p.begin("Checking the logs");
  EXPECT_EQ(drawn(), erase + "quelbrix-tool: Checking the logs");
  p.advance(1, 4);
  EXPECT_EQ(drawn(), erase + "quelbrix-tool: Checking the logs: 25%") << "the first count at once";
  p.advance(2, 4);
  EXPECT_EQ(drawn(), "") << "later counts as time passes";
  // A wait for the lock inside the work, then the work again with its count.
  p.begin("Waiting for another desk to finish with the register...");
  EXPECT_EQ(drawn(),
            erase + "quelbrix-tool: Waiting for another desk to finish with the register...");
  p.end();
  EXPECT_EQ(drawn(), erase + "quelbrix-tool: Checking the logs: 50%");
  // A message or the output takes the line off first; the next step draws it again.
  p.clear();
  EXPECT_EQ(drawn(), erase);
  p.clear();
  EXPECT_EQ(drawn(), "");
  p.advance(3, 4);
  EXPECT_EQ(drawn(), erase + "quelbrix-tool: Checking the logs: 75%");
  p.say("Writing the register");
  p.advance(7, 0);
  EXPECT_EQ(drawn(), erase + "quelbrix-tool: Writing the register" + erase +
                         "quelbrix-tool: Writing the register: 7");
  p.end();
  EXPECT_EQ(drawn(), erase);
}

}  // namespace
}  // namespace qb
