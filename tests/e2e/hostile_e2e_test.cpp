// A register and logs full of every byte from 0 to 255, escape sequences among them: the screen
// shows each byte as its code page 437 glyph, no byte reaches the terminal as a control, and the
// pane's modes and title after the program are those from before it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_test.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

// Every pane mode, and the pane's title.
std::string PaneState(const TmuxSession& t) {
  return t.allModes() + " [" + t.display("#{pane_title}") + "]";
}

// Escape sequences that would switch the alternate screen and the mouse off, clear the screen,
// retitle the pane, ring the bell and move the cursor, if any byte of them got through.
const std::string kEscapes =
    "\x1b[?1049l\x1b[?1000l\x1b[?1006l\x1b[2J\x1b]2;owned\x07\x1b[H\x1b"
    "c\x1b[?25l\x1b[4h";

// Items: the bytes 0..255 in eight descriptions of 32, one of 255 bytes, one of escapes. Every
// log alike: a title, then every byte but CR, LF and Ctrl+Z, and a 300-byte line of escape
// sequences. The pane outlives the program, so the state it left can be read.
class HostileE2E : public ProgramTest {
 protected:
  void SetUp() override {
    std::vector<qb::StockRecord> items;
    auto add = [&](const std::string& description) {
      const int n = static_cast<int>(items.size()) + 1;
      items.push_back(qb::test::MakeRecord("HOSTILE" + std::to_string(n % 10) + ".LOG", description,
                                           static_cast<std::int16_t>(n)));
    };
    for (int block = 0; block < 8; ++block) {
      std::string d;
      for (int b = block * 32; b < block * 32 + 32; ++b) d += static_cast<char>(b);
      add(d);
    }
    add(std::string(200, '\xdb') + std::string(55, '\x1b'));
    add(kEscapes);
    register_ = qb::test::RegisterBytes(items);
    folder.write("QUELBX.DAT", register_);
    log_ = "\x01\x1b[2J title\r\n";
    for (int b = 0; b < 256; ++b)
      if (b != 13 && b != 10 && b != 26) log_ += static_cast<char>(b);
    log_ += "\r\n";
    std::string longLine;
    while (longLine.size() < 300) longLine += kEscapes;
    log_ += longLine.substr(0, 300) + "\r\n";
    for (int i = 0; i <= 9; ++i) folder.write("HOSTILE" + std::to_string(i) + ".LOG", log_);
    launchKept();
    before_ = PaneState(*tmux);
    expect("Alt+X Exit");
    running_ = PaneState(*tmux);
  }
  // Alt+X: the code 0, the pane as before the start, the files untouched.
  void quitAndCheck() {
    tmux->keys("M-x");
    EXPECT_EQ(keptExit(), 0) << tmux->screen();
    EXPECT_EQ(PaneState(*tmux), before_);
    EXPECT_EQ(folder.read("QUELBX.DAT"), register_);
    EXPECT_EQ(folder.read("HOSTILE1.LOG"), log_);
  }

  std::string register_, log_;
  std::string before_, running_;
};

TEST_F(HostileE2E, TheListShowsEveryByteAsItsGlyph) {
  EXPECT_EQ(running_.substr(0, 4), "1 1 ") << running_;
  // Bytes 1 to 6 are the card suits and faces, 27 a left arrow, 176 to 178 shades.
  tmux->keys("F9");
  expect("Stationery List");
  const std::string screen = tmux->screen();
  EXPECT_NE(screen.find("☺☻♥♦♣♠"), std::string::npos) << screen;
  EXPECT_NE(screen.find("←[?1049l←[?1000l"), std::string::npos) << screen;
  EXPECT_NE(screen.find("░▒▓│┤"), std::string::npos) << screen;
  EXPECT_EQ(PaneState(*tmux), running_) << "no byte of the register reached the terminal";
  tmux->keys("Escape");
  gone("Stationery List");
  quitAndCheck();
}

TEST_F(HostileE2E, TheLogWindowShowsEveryByteAsItsGlyph) {
  // Its 300-byte line of escapes shows as glyphs (255 of them kept).
  choose("M-r", "v", "Stationery List");
  tmux->keys("Enter");
  expect("title");
  const std::string screen = tmux->screen();
  EXPECT_NE(screen.find("☺←[2J title"), std::string::npos) << screen;
  EXPECT_NE(screen.find("←]2;owned•←[H←c"), std::string::npos) << screen;
  EXPECT_EQ(PaneState(*tmux), running_) << "no byte of the log reached the terminal";
  quitAndCheck();
}

}  // namespace
}  // namespace e2e
