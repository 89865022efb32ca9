/*
 * Feeds a KeyDecoder the bytes a terminal sends and compares the events that come out: keys, mouse
 * reports and pastes. The clock is a number passed with each call, so the tests decide how long a
 * lone Esc or an open paste has waited without sleeping. feed() returns what is certain at once,
 * and flush() returns what has waited long enough. Two tables of bytes and events serve twice,
 * once read whole and once cut at every place. The decoder keeps state between calls, so tests
 * build a fresh one for each independent input.
 */
#include "tui/drivers/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace tui {
namespace {

// Event lists are compared as text, which makes a failure readable. What operator<< leaves out of
// an event is therefore not compared. An empty list gives an empty string.
std::string describe(const std::vector<Event>& events) {
  std::ostringstream os;
  for (const Event& e : events) os << e;
  return os.str();
}

// Feeds all bytes at once at t=0 and resolves what waits once the delay is over.
std::vector<Event> decodeAll(std::string_view bytes) {
  KeyDecoder d;
  std::vector<Event> out = d.feed(bytes, 0);
  // Bytes that could still be the start of something longer, such as a lone Esc, come out only
  // here: 1000 is far beyond the 25 ms that Esc waits.
  for (const Event& e : d.flush(1000)) out.push_back(e);
  return out;
}

// Feeds `bytes` in two reads, cut after `cut` bytes: the first at t=0, the second at `secondMs`.
std::vector<Event> feedSplit(KeyDecoder& d, std::string_view bytes, std::size_t cut,
                             std::int64_t secondMs) {
  // Callers cut between 1 and the size less 1, so neither read is empty.
  std::vector<Event> out = d.feed(bytes.substr(0, cut), 0);
  for (const Event& e : d.feed(bytes.substr(cut), secondMs)) out.push_back(e);
  return out;
}

// In a key word the low byte is the character and the high byte tells the key: "a" is 0x1E61 and
// "A" is 0x1E41, the same key with another character. Keys without a character, such as Alt+1 with
// 0x7800, have 0 there.
Event key(KeyCode k, std::uint8_t mods = 0) {
  return keyDown(k, mods);
}
// Works on its own copy, so a plain mouseDown() can be given modifiers in the middle of a table.
Event withMods(Event e, std::uint8_t mods) {
  e.mouse.modifiers = mods;
  return e;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Event> expected;
};

// Without this, GoogleTest would print a failing parameter as its raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.name;
}

// The case name as a test name: letters and digits, the rest as underscores.
std::string caseName(const testing::TestParamInfo<Case>& info) {
  // GoogleTest wants unique names of letters, digits and underscores. The index keeps them unique
  // even if two names become equal once their signs are replaced: "CR is Enter" becomes
  // "6_CR_is_Enter".
  std::string n = std::to_string(info.index) + "_";
  // isalnum() is undefined for negative values, hence the cast to unsigned char.
  for (const char* p = info.param.name; *p; ++p)
    n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

// The number after ";" in a modified key is 1 plus the modifiers: Shift 1, Alt 2, Ctrl 4, Meta 8.
// So 5 is Ctrl, 9 is Meta and counts as Alt, and 7 is Alt with Ctrl, where the key word follows
// Alt but both flags are set. Bytes that are not valid UTF-8 and characters without a code page
// 437 form give no event, and the letter after them is still read.
const std::vector<Case>& keyCases() {
  // Some literals are in two pieces because a hex escape takes in the hex digits behind it: "\x1b"
  // directly followed by "1" would be read as one escape.
  static const std::vector<Case> cases = {
      // Typed characters and control keys.
      {"letter", "a", {key(0x1E61)}},
      {"capital", "A", {key(0x1E41)}},
      {"digit", "1", {key(0x0231)}},
      {"space", " ", {key(kbSpace)}},
      {"punctuation", "!", {key(0x0021)}},
      {"text", "ok", {key(0x186F), key(0x256B)}},
      {"CR is Enter", "\r", {key(kbEnter)}},
      {"LF is Enter", "\n", {key(kbEnter)}},
      {"Tab", "\t", {key(kbTab)}},
      {"DEL is Backspace", "\x7f", {key(kbBack)}},
      {"^H is Backspace", "\x08", {key(kbBack)}},
      {"Ctrl+A", "\x01", {key(0x0001)}},
      {"Ctrl+C", "\x03", {key(0x0003)}},
      {"Ctrl+Q", "\x11", {key(0x0011)}},
      {"Ctrl+S", "\x13", {key(0x0013)}},
      {"Ctrl+Z", "\x1a", {key(0x001A)}},
      {"Shift+Tab", "\x1b[Z", {key(kbShiftTab, kmShift)}},
      {"lone Esc", "\x1b", {key(kbEsc)}},
      {"Esc Esc", "\x1b\x1b", {key(kbEsc), key(kbEsc)}},
      // Alt+letter and digit as ESC + character.
      {"Alt+x", "\x1bx", {key(kbAltX, kmAlt)}},
      {"Alt+X", "\x1bX", {key(kbAltX, kmAlt)}},
      {"Alt+s", "\x1bs", {key(kbAltS, kmAlt)}},
      {"Alt+1",
       "\x1b"
       "1",
       {key(0x7800, kmAlt)}},
      {"Alt+0",
       "\x1b"
       "0",
       {key(0x8100, kmAlt)}},
      {"Alt+-", "\x1b-", {key(0x8200, kmAlt)}},
      {"Alt+Backspace", "\x1b\x7f", {key(0x0E00, kmAlt)}},
      {"Esc then Alt+x", "\x1b\x1bx", {key(kbEsc), key(kbAltX, kmAlt)}},
      // Function keys, xterm.
      {"F1 SS3", "\x1bOP", {key(kbF1)}},
      {"F2 SS3", "\x1bOQ", {key(kbF2)}},
      {"F3 SS3", "\x1bOR", {key(kbF3)}},
      {"F4 SS3", "\x1bOS", {key(kbF4)}},
      {"F5", "\x1b[15~", {key(kbF5)}},
      {"F6", "\x1b[17~", {key(kbF6)}},
      {"F7", "\x1b[18~", {key(kbF7)}},
      {"F8", "\x1b[19~", {key(kbF8)}},
      {"F9", "\x1b[20~", {key(kbF9)}},
      {"F10", "\x1b[21~", {key(kbF10)}},
      {"F11", "\x1b[23~", {key(0x8500)}},
      {"F12", "\x1b[24~", {key(0x8600)}},
      // VT220 / rxvt and the Linux console.
      {"F1 vt220", "\x1b[11~", {key(kbF1)}},
      {"F2 vt220", "\x1b[12~", {key(kbF2)}},
      {"F3 vt220", "\x1b[13~", {key(kbF3)}},
      {"F4 vt220", "\x1b[14~", {key(kbF4)}},
      {"F1 linux", "\x1b[[A", {key(kbF1)}},
      {"F3 linux", "\x1b[[C", {key(kbF3)}},
      {"F5 linux", "\x1b[[E", {key(kbF5)}},
      // Modified function keys.
      {"Shift+F1", "\x1b[1;2P", {key(0x5400, kmShift)}},
      {"Ctrl+F1", "\x1b[1;5P", {key(0x5E00, kmCtrl)}},
      {"Alt+F1", "\x1b[1;3P", {key(0x6800, kmAlt)}},
      {"Alt+F3 xterm", "\x1b[1;3R", {key(kbAltF3, kmAlt)}},
      {"Alt+F3 vt220 modifier", "\x1b[13;3~", {key(kbAltF3, kmAlt)}},
      {"Alt+F3 SS3 modifier", "\x1bO3R", {key(kbAltF3, kmAlt)}},
      {"Alt+F3 ESC prefix SS3", "\x1b\x1bOR", {key(kbAltF3, kmAlt)}},
      {"Alt+F3 ESC prefix rxvt", "\x1b\x1b[13~", {key(kbAltF3, kmAlt)}},
      {"Meta+F3 counts as Alt", "\x1b[1;9R", {key(kbAltF3, kmAlt)}},
      {"Ctrl+F5", "\x1b[15;5~", {key(0x6200, kmCtrl)}},
      {"Shift+F10", "\x1b[21;2~", {key(0x5D00, kmShift)}},
      {"Ctrl+F10", "\x1b[21;5~", {key(0x6700, kmCtrl)}},
      {"Alt+F10", "\x1b[21;3~", {key(0x7100, kmAlt)}},
      {"Alt+Ctrl+F4 takes Alt", "\x1b[1;7S", {key(0x6B00, kmAlt | kmCtrl)}},
      {"Shift+F3 as F13", "\x1b[25~", {key(0x5600, kmShift)}},
      {"Shift+F10 as F20", "\x1b[34~", {key(0x5D00, kmShift)}},
      {"Ctrl+F1 rxvt", "\x1b[11^", {key(0x5E00, kmCtrl)}},
      {"Shift+F2 rxvt", "\x1b[12$", {key(0x5500, kmShift)}},
      {"Shift+F12", "\x1b[24;2~", {key(0x8800, kmShift)}},
      {"Alt+F12", "\x1b[24;3~", {key(0x8C00, kmAlt)}},
      // Cursor keys.
      {"Up", "\x1b[A", {key(kbUp)}},
      {"Down", "\x1b[B", {key(kbDown)}},
      {"Right", "\x1b[C", {key(kbRight)}},
      {"Left", "\x1b[D", {key(kbLeft)}},
      {"Up SS3", "\x1bOA", {key(kbUp)}},
      {"Left SS3", "\x1bOD", {key(kbLeft)}},
      {"Home", "\x1b[H", {key(kbHome)}},
      {"End", "\x1b[F", {key(kbEnd)}},
      {"Home SS3", "\x1bOH", {key(kbHome)}},
      {"End SS3", "\x1bOF", {key(kbEnd)}},
      {"Home tmux", "\x1b[1~", {key(kbHome)}},
      {"End tmux", "\x1b[4~", {key(kbEnd)}},
      {"Home rxvt", "\x1b[7~", {key(kbHome)}},
      {"End rxvt", "\x1b[8~", {key(kbEnd)}},
      {"Insert", "\x1b[2~", {key(kbIns)}},
      {"Delete", "\x1b[3~", {key(kbDel)}},
      {"PgUp", "\x1b[5~", {key(kbPgUp)}},
      {"PgDn", "\x1b[6~", {key(kbPgDn)}},
      {"keypad Enter", "\x1bOM", {key(kbEnter)}},
      {"keypad 7", "\x1bOw", {key(0x0837)}},
      // Modified cursor keys.
      {"Ctrl+Left", "\x1b[1;5D", {key(kbCtrlLeft, kmCtrl)}},
      {"Ctrl+Right", "\x1b[1;5C", {key(kbCtrlRight, kmCtrl)}},
      {"Ctrl+Home", "\x1b[1;5H", {key(kbCtrlHome, kmCtrl)}},
      {"Ctrl+End", "\x1b[1;5F", {key(kbCtrlEnd, kmCtrl)}},
      {"Ctrl+PgUp", "\x1b[5;5~", {key(kbCtrlPgUp, kmCtrl)}},
      {"Ctrl+PgDn", "\x1b[6;5~", {key(kbCtrlPgDn, kmCtrl)}},
      {"Ctrl+Left rxvt", "\x1bOd", {key(kbCtrlLeft, kmCtrl)}},
      {"Ctrl+Home rxvt", "\x1b[7^", {key(kbCtrlHome, kmCtrl)}},
      {"Shift+Up keeps the word", "\x1b[1;2A", {key(kbUp, kmShift)}},
      {"Shift+Right rxvt", "\x1b[c", {key(kbRight, kmShift)}},
      {"Alt+Up", "\x1b[1;3A", {key(0x9800, kmAlt)}},
      {"Alt+Left ESC prefix", "\x1b\x1b[D", {key(0x9B00, kmAlt)}},
      {"Ctrl+Delete", "\x1b[3;5~", {key(0x9300, kmCtrl)}},
      // Text in UTF-8 becomes code page 437.
      {"e acute", "\xc3\xa9", {key(0x0082)}},
      {"u umlaut", "\xc3\xbc", {key(0x0081)}},
      {"pound", "\xc2\xa3", {key(0x009C)}},
      {"box line", "\xe2\x94\x82", {key(0x00B3)}},
      {"CJK dropped", "\xe4\xb8\xad", {}},
      {"CJK between letters",
       "a\xe4\xb8\xad"
       "b",
       {key(0x1E61), key(0x3062)}},
      {"emoji dropped", "\xf0\x9f\x98\x80", {}},
      {"stray continuation", "\x80z", {key(0x2C7A)}},
      {"invalid lead",
       "\xff"
       "z",
       {key(0x2C7A)}},
      {"overlong", "\xc0\xafz", {key(0x2C7A)}},
      {"cut-off character", "\xc3", {}},
      {"Alt+e acute", "\x1b\xc3\xa9", {key(0x0082, kmAlt)}},
  };
  return cases;
}

// Whatever the split of the bytes over two reads close together, the events are the same.
TEST(KeyDecoder, SplitInputGivesTheSameEvents) {
  for (const Case& c : keyCases()) {
    // Cases of a single byte have no place to cut and are passed over.
    for (std::size_t k = 1; k < c.bytes.size(); ++k) {
      KeyDecoder d;
      // 10 ms is within the delay. A longer gap would rightly turn a cut after ESC into an Esc key
      // and change the events.
      std::vector<Event> out = feedSplit(d, c.bytes, k, 10);
      for (const Event& e : d.flush(1000)) out.push_back(e);
      EXPECT_EQ(describe(out), describe(c.expected)) << c.name << " split at " << k;
    }
  }
}

TEST(KeyDecoder, SequenceOverTwoFeedsWaitsForTheRest) {
  KeyDecoder d;
  EXPECT_TRUE(d.feed("\x1b[1", 0).empty());
  // The full delay is left, as no time has passed since the bytes came.
  EXPECT_EQ(d.pendingTimeoutMs(0), KeyDecoder::escDelayMs);
  EXPECT_TRUE(d.flush(10).empty());
  EXPECT_EQ(describe(d.feed(";5D", 20)), describe({key(kbCtrlLeft, kmCtrl)}));
  // -1 means that nothing waits, so there is no deadline.
  EXPECT_EQ(d.pendingTimeoutMs(20), -1);
}

TEST(KeyDecoder, LoneEscComesOnlyAfterTheDelay) {
  KeyDecoder d;
  EXPECT_TRUE(d.feed("\x1b", 100).empty());
  // The Esc came at 100 and is due at 125, which is 15 ms from 110.
  EXPECT_EQ(d.pendingTimeoutMs(110), 15);
  EXPECT_TRUE(d.flush(110).empty());
  // Overdue gives 0 and not -5, so it cannot be confused with the -1 for nothing waiting. Asking
  // does not release the Esc either; the flush below still finds it.
  EXPECT_EQ(d.pendingTimeoutMs(130), 0);
  // The delay counts as over at exactly 125.
  EXPECT_EQ(describe(d.flush(125)), describe({key(kbEsc)}));
  EXPECT_FALSE(d.hasPending());
  // The Esc is used up, so this letter is plain and not Alt+x.
  EXPECT_EQ(describe(d.feed("x", 140)), describe({key(0x2D78)}));
}

TEST(KeyDecoder, EscAndLetterWithinTheDelayIsAlt) {
  KeyDecoder d;
  EXPECT_TRUE(d.feed("\x1b", 0).empty());
  EXPECT_EQ(describe(d.feed("x", 20)), describe({key(kbAltX, kmAlt)}));
}

TEST(KeyDecoder, LetterAfterTheDelayResolvesTheEscFirst) {
  KeyDecoder d;
  EXPECT_TRUE(d.feed("\x1b", 0).empty());
  // No flush comes in between: feed() itself sees that the Esc is 40 ms old and gives it out
  // before it reads the letter.
  EXPECT_EQ(describe(d.feed("x", 40)), describe({key(kbEsc), key(0x2D78)}));
}

// The same two bytes begin cursor and function keys. They are taken as Alt+[ and Alt+O only when
// the delay passes and nothing follows.
TEST(KeyDecoder, SequenceStartAloneIsAltKey) {
  EXPECT_EQ(describe(decodeAll("\x1b[")), describe({key(0x1A00, kmAlt)}));
  EXPECT_EQ(describe(decodeAll("\x1bO")), describe({key(0x1800, kmAlt)}));
}

// Sequences we do not know vanish whole; what follows them is decoded as usual.
TEST(KeyDecoder, UnknownSequencesNeverLeakAsText) {
  const std::vector<std::string> garbage = {
      "\x1b[99~",
      "\x1b[?1;2c",
      "\x1b[>0;95;0c",
      "\x1b[201~",
      "\x1b[5n",
      "\x1bO~",
      "\x1b[[Z",
      "\x1b[E",
      "\x1b[<1;2M",
      "\x1b[1;5\x01",
      "\x1b[12;34;56;78;90;12;34;56;78;90;12;34;56;78;90;12;34z",
      "\x1b[1;2\x1b[A",
      "\x1b[<0;1;1M\x1b[<35;9;9M"};
  // The "q" shows where the unknown sequence ended: it must come out last and as a plain key.
  // Events before it are allowed, such as the cursor key that interrupts "\x1b[1;2", but no
  // printable character is.
  for (const std::string& g : garbage) {
    std::vector<Event> out = decodeAll(g + "q");
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(out.empty()) << testing::PrintToString(g);
    EXPECT_EQ(describe({out.back()}), describe({key(0x1071)})) << testing::PrintToString(g);
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
      EXPECT_FALSE(out[i].isKey() && out[i].charCode() >= 0x20) << testing::PrintToString(g);
  }
}

// 62 bytes without a final byte. "z" could be that final byte, so if the sequence were still open
// it would be swallowed as its end, and no key would come.
TEST(KeyDecoder, OverlongSequenceIsDroppedWithoutWaiting) {
  KeyDecoder d;
  std::string longOne = "\x1b[";
  longOne.append(60, '1');
  EXPECT_TRUE(d.feed(longOne, 0).empty());
  EXPECT_EQ(describe(d.feed("z", 1)), describe({key(0x2C7A)}));
}

// Reports count cells from 1 and events from 0, so 10;5 becomes (9, 4), and a 0 is held at 0. The
// button number carries more than the button: 4 is added for Shift, 8 for Alt, 16 for Ctrl and 32
// for motion, while 64 and 65 are the wheel.
const std::vector<Case>& mouseCases() {
  // The X10 form sends each number as a byte with 32 added: "!" is 33, so 1, so cell 0. Its
  // release, "#", is 3 for whichever button it was, so the decoder has to remember the press:
  // after a right press the same release is mbRight.
  static const std::vector<Case> cases = {
      {"SGR left down", "\x1b[<0;10;5M", {mouseDown(9, 4, mbLeft)}},
      {"SGR left up", "\x1b[<0;10;5M\x1b[<0;10;5m", {mouseDown(9, 4), mouseUp(9, 4, mbLeft)}},
      {"SGR right down", "\x1b[<2;1;1M", {mouseDown(0, 0, mbRight)}},
      {"SGR middle down", "\x1b[<1;80;25M", {mouseDown(79, 24, mbMiddle)}},
      {"SGR drag",
       "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;2M\x1b[<0;3;2m",
       {mouseDown(0, 0), mouseMove(1, 0, mbLeft), mouseMove(2, 1, mbLeft), mouseUp(2, 1)}},
      {"SGR wheel up", "\x1b[<64;3;4M", {mouseWheel(2, 3, -1)}},
      {"SGR wheel down", "\x1b[<65;3;4M", {mouseWheel(2, 3, +1)}},
      {"SGR sideways wheel ignored", "\x1b[<66;3;4M", {}},
      {"SGR motion without button ignored", "\x1b[<35;5;5M", {}},
      {"SGR shift click", "\x1b[<4;1;1M", {withMods(mouseDown(0, 0), kmShift)}},
      {"SGR ctrl click", "\x1b[<16;1;1M", {withMods(mouseDown(0, 0), kmCtrl)}},
      {"SGR alt click", "\x1b[<8;1;1M", {withMods(mouseDown(0, 0), kmAlt)}},
      {"SGR far cell", "\x1b[<0;300;100M", {mouseDown(299, 99)}},
      {"SGR zero coordinate clamps", "\x1b[<0;0;0M", {mouseDown(0, 0)}},
      {"X10 down and up", "\x1b[M !!\x1b[M#\"#", {mouseDown(0, 0), mouseUp(1, 2, mbLeft)}},
      {"X10 right down and up",
       "\x1b[M\"++\x1b[M#++",
       {mouseDown(10, 10, mbRight), mouseUp(10, 10, mbRight)}},
      {"X10 drag", "\x1b[M !!\x1b[M@\"!", {mouseDown(0, 0), mouseMove(1, 0, mbLeft)}},
      {"X10 wheel", "\x1b[M`!!\x1b[Ma!!", {mouseWheel(0, 0, -1), mouseWheel(0, 0, +1)}},
      {"Esc before a report", "\x1b\x1b[<0;2;2M", {key(kbEsc), mouseDown(1, 1)}},
  };
  return cases;
}

// Keys become the PC's key words, mouse reports events at their cells.
class Decodes : public testing::TestWithParam<Case> {};

TEST_P(Decodes, ToItsEvents) {
  const Case& c = GetParam();
  EXPECT_EQ(describe(decodeAll(c.bytes)), describe(c.expected)) << c.name;
}

// Both tables number their cases from 0, and the prefixes Keys and Mouse keep the test names
// apart.
INSTANTIATE_TEST_SUITE_P(Keys, Decodes, testing::ValuesIn(keyCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Mouse, Decodes, testing::ValuesIn(mouseCases()), caseName);

TEST(KeyDecoder, MouseReportSplitOverFeeds) {
  for (const Case& c : mouseCases()) {
    for (std::size_t k = 1; k < c.bytes.size(); ++k) {
      KeyDecoder d;
      // No flush is needed, as these cases end with a complete report and leave nothing waiting.
      const std::vector<Event> out = feedSplit(d, c.bytes, k, 5);
      EXPECT_EQ(describe(out), describe(c.expected)) << c.name << " split at " << k;
    }
  }
}

// GoogleTest builds the fixture anew for each test, so no press is carried from one test into
// another.
class DoubleClick : public testing::Test {
 protected:
  // A press and release of `button` ("0" left, "2" right) at (x+1, y+1) at time `t`.
  std::vector<Event> click(int x, int y, std::int64_t t, const char* button = "0") {
    std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
    std::string bytes =
        std::string("\x1b[<") + button + ";" + at + "M\x1b[<" + button + ";" + at + "m";
    // Press and release arrive in one read with the same time. The interval between two clicks is
    // thus the difference of their t.
    return d.feed(bytes, t);
  }
  bool isDouble(const std::vector<Event>& events) {
    // The press is the first event of a click. The check for an empty list has to come before
    // events[0].
    return !events.empty() && events[0].type == EventType::MouseDown && events[0].mouse.doubleClick;
  }
  KeyDecoder d;
};

TEST_F(DoubleClick, SecondPressSoonAtTheSameCell) {
  EXPECT_FALSE(isDouble(click(5, 5, 1000)));
  EXPECT_TRUE(isDouble(click(5, 5, 1300)));
}

// 401 ms is too long, while 300 ms in the test above still makes a pair.
TEST_F(DoubleClick, TooLate) {
  EXPECT_FALSE(isDouble(click(5, 5, 1000)));
  EXPECT_FALSE(isDouble(click(5, 5, 1401)));
}

// 100 ms is soon enough, so the neighbouring cell alone prevents the pair.
TEST_F(DoubleClick, OtherCell) {
  EXPECT_FALSE(isDouble(click(5, 5, 1000)));
  EXPECT_FALSE(isDouble(click(6, 5, 1100)));
}

// Same cell and soon enough: here it is the button that differs.
TEST_F(DoubleClick, OtherButton) {
  EXPECT_FALSE(isDouble(click(5, 5, 1000, "2")));
  EXPECT_FALSE(isDouble(click(5, 5, 1100, "0")));
}

// A double click closes its pair. The press at 1200 comes only 100 ms after the one before, yet it
// counts as a first press, and the one at 1300 completes it.
TEST_F(DoubleClick, ThirdClickStartsANewPair) {
  EXPECT_FALSE(isDouble(click(5, 5, 1000)));
  EXPECT_TRUE(isDouble(click(5, 5, 1100)));
  EXPECT_FALSE(isDouble(click(5, 5, 1200)));
  EXPECT_TRUE(isDouble(click(5, 5, 1300)));
}

}  // namespace
}  // namespace tui

namespace tui {
namespace {

// The text of the one paste event among `events`, or "<none>".
std::string pasteText(const std::vector<Event>& events) {
  for (const Event& e : events)
    if (e.type == EventType::Paste) return e.text;
  // Keeps a missing paste apart from one with the wrong text in the failure message.
  return "<none>";
}

// CR, LF and CR LF become one "\n" each, but LF CR is two line ends: "c\n\rd" gives "c\n\nd".
// Sequences inside are removed whole, so "\x1b[15~" does not leave "[15~" in the text.
TEST(BracketedPaste, TextBetweenTheMarksIsOnePasteWithItsLineEndsAndTabs) {
  struct {
    const char* name;
    std::string inside;
    std::string text;
  } cases[] = {
      {"three lines, CR", "Pens\rPencils\rRulers", "Pens\nPencils\nRulers"},
      {"CR LF and LF are one line end each", "a\r\nb\nc\n\rd", "a\nb\nc\n\nd"},
      {"tab kept, other controls left out",
       "a\tb\x01\x7F\x08"
       "c",
       "a\tbc"},
      {"UTF-8 to code page 437", "M\xc3\xbcller \xc2\xbd", "M\x81ller \xab"},
      {"no code page 437 form",
       "a\xe2\x82\xac"
       "b",
       "ab"},
      {"keys and sequences are no text", "a\x1b[A\x1b[15~\x1bx\x1b[<0;1;1Mb", "ab"},
      {"a start mark inside is no text", "a\x1b[200~b", "ab"},
  };
  for (const auto& c : cases) {
    // The "x" after the end mark shows that the decoder reads keys again straight away.
    std::vector<Event> events = decodeAll("\x1b[200~" + c.inside + "\x1b[201~x");
    EXPECT_EQ(pasteText(events), c.text) << c.name;
    // Nothing of a paste comes as a key; what follows it does.
    ASSERT_EQ(events.size(), 2u) << c.name << ": " << describe(events);
    EXPECT_EQ(describe({events[1]}), describe({key(0x2D78)})) << c.name;
  }
}

TEST(BracketedPaste, MarksAndTextSplitOverReadsGiveTheSamePaste) {
  const std::string bytes = "\x1b[200~one\r\ntw\xc3\xb6\x1b[201~";
  // The cuts fall inside both marks, between CR and LF, which must stay one line end, and between
  // the two bytes of the o umlaut, which must still become 0x94.
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    KeyDecoder d;
    const std::vector<Event> out = feedSplit(d, bytes, cut, 10);
    EXPECT_EQ(pasteText(out), "one\ntw\x94") << "cut at " << cut;
    EXPECT_EQ(out.size(), 1u) << "cut at " << cut << ": " << describe(out);
    // The end mark alone completes the paste, without a flush.
    EXPECT_FALSE(d.hasPending()) << cut;
  }
}

TEST(BracketedPaste, APasteWhoseEndNeverComesEndsAfterASecondWithoutBytes) {
  KeyDecoder d;
  EXPECT_TRUE(d.feed("\x1b[200~abc", 0).empty());
  // While a paste is open the longer idle time applies, not the short delay of a lone Esc.
  EXPECT_EQ(d.pendingTimeoutMs(0), KeyDecoder::pasteIdleMs);
  EXPECT_TRUE(d.flush(KeyDecoder::pasteIdleMs - 1).empty());
  // The text collected so far is given out and not lost, at exactly the idle time and not a
  // millisecond before.
  EXPECT_EQ(pasteText(d.flush(KeyDecoder::pasteIdleMs)), "abc");
  EXPECT_FALSE(d.hasPending());
  // Keys are keys again.
  EXPECT_EQ(describe(d.feed("\r", 2000)), describe({key(kbEnter)}));
  // An empty paste gives no event.
  EXPECT_TRUE(d.feed("\x1b[200~\x1b[201~", 3000).empty());
}

// The stray mark gives no event and does not hold back or change the letter behind it.
TEST(BracketedPaste, EndMarkOutsideAPasteIsDropped) {
  EXPECT_EQ(describe(decodeAll("\x1b[201~a")), describe({key(0x1E61)}));
}

}  // namespace
}  // namespace tui
