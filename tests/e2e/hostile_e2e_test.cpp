// A register and logs full of every byte from 0 to 255, escape sequences among them: the screen
// shows each byte as its code page 437 glyph, no byte reaches the terminal as a control, and the
// pane's modes and title after the program are those from before it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string PaneState(const TmuxSession& t) {
  std::string s = t.tmux(
      "display -p '#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag} #{keypad_flag} "
      "#{keypad_cursor_flag} #{cursor_flag} #{wrap_flag} #{insert_flag} #{origin_flag} "
      "[#{pane_title}]'");
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string Record(const std::string& logName, const std::string& description, int quantity) {
  std::string rec(770, '\0');
  auto text = [&](std::size_t at, const std::string& t) {
    rec[at] = static_cast<char>(t.size());
    rec.replace(at + 1, t.size(), t);
  };
  text(0, logName);
  text(256, description);
  rec[512] = static_cast<char>(quantity & 0xFF);
  rec[513] = static_cast<char>((quantity >> 8) & 0xFF);
  text(514, "05/03/2024");
  return rec;
}

// Escape sequences that would switch the alternate screen and the mouse off, clear the screen,
// retitle the pane, ring the bell and move the cursor, if any byte of them got through.
const std::string kEscapes =
    "\x1b[?1049l\x1b[?1000l\x1b[?1006l\x1b[2J\x1b]2;owned\x07\x1b[H\x1b"
    "c\x1b[?25l\x1b[4h";

TEST(HostileE2E, EveryByteShowsAsItsGlyphAndTheTerminalStaysAsItWas) {
  ProgramFolder folder;
  // Items: the bytes 0..255 in eight descriptions of 32, one of 255 bytes, one of escapes.
  std::string dat(770, '\0');
  int n = 0;
  auto add = [&](const std::string& description) {
    ++n;
    dat += Record("HOSTILE" + std::to_string(n % 10) + ".LOG", description, n);
  };
  for (int block = 0; block < 8; ++block) {
    std::string d;
    for (int b = block * 32; b < block * 32 + 32; ++b) d += static_cast<char>(b);
    add(d);
  }
  add(std::string(200, '\xdb') + std::string(55, '\x1b'));
  add(kEscapes);
  folder.write("QUELBX.DAT", dat);
  // Every log alike: a title, then every byte but CR, LF and Ctrl+Z, and a 300-byte line of
  // escape sequences.
  std::string log = "\x01\x1b[2J title\r\n";
  for (int b = 0; b < 256; ++b)
    if (b != 13 && b != 10 && b != 26) log += static_cast<char>(b);
  log += "\r\n";
  std::string longLine;
  while (longLine.size() < 300) longLine += kEscapes;
  log += longLine.substr(0, 300) + "\r\n";
  for (int i = 0; i <= 9; ++i) folder.write("HOSTILE" + std::to_string(i) + ".LOG", log);
  fs::path pal = builtProgram().parent_path() / "QUELBX.PAL";
  if (fs::exists(pal)) fs::copy_file(pal, folder.path() / "QUELBX.PAL");

  TmuxSession tmux(folder.path(), "sleep 0.3; ./quelbrix; echo $? >.code; sleep 60");
  const std::string before = PaneState(tmux);
  ASSERT_TRUE(tmux.waitForText("Alt+X Exit")) << tmux.screen();
  const std::string running = PaneState(tmux);
  EXPECT_EQ(running.substr(0, 4), "1 1 ") << running;

  // The list: bytes 1 to 6 are the card suits and faces, 27 a left arrow, 176 to 178 shades.
  tmux.keys("F9");
  ASSERT_TRUE(tmux.waitForText("Stationery List")) << tmux.screen();
  std::string screen = tmux.screen();
  EXPECT_NE(screen.find("☺☻♥♦♣♠"), std::string::npos) << screen;
  EXPECT_NE(screen.find("←[?1049l←[?1000l"), std::string::npos) << screen;
  EXPECT_NE(screen.find("░▒▓│┤"), std::string::npos) << screen;
  EXPECT_EQ(PaneState(tmux), running) << "no byte of the register reached the terminal";
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitForGone("Stationery List")) << tmux.screen();

  // A log: its 300-byte line of escapes shows as glyphs (255 of them kept).
  tmux.keys("M-r");
  ASSERT_TRUE(tmux.waitForText("View Log...")) << tmux.screen();
  tmux.keys("v");
  ASSERT_TRUE(tmux.waitForText("Stationery List")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForText("title")) << tmux.screen();
  screen = tmux.screen();
  EXPECT_NE(screen.find("☺←[2J title"), std::string::npos) << screen;
  EXPECT_NE(screen.find("←]2;owned•←[H←c"), std::string::npos) << screen;
  EXPECT_EQ(PaneState(tmux), running) << "no byte of the log reached the terminal";

  tmux.keys("M-x");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int code = -1;
  while (code < 0 && std::chrono::steady_clock::now() < end) {
    std::ifstream in(folder.path() / ".code");
    if (!(in >> code)) code = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(code, 0) << tmux.screen();
  EXPECT_EQ(PaneState(tmux), before);
  EXPECT_EQ(folder.read("QUELBX.DAT"), dat);
  EXPECT_EQ(folder.read("HOSTILE1.LOG"), log);
}

}  // namespace
}  // namespace e2e
