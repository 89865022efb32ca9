#include "tui/drivers/key_decoder.h"

#include <algorithm>
#include <array>

#include "codepage/cp437.h"
#include "tui/drivers/control_sequence.h"

namespace tui {

namespace {

constexpr char kEsc = '\x1b';
// The longest control sequence we wait for; anything longer is noise and is dropped.
constexpr std::size_t kMaxSequence = 48;

// PC words of keys that keys.h has no name for.
constexpr KeyCode kbCtrlAt = 0x0300;  // Ctrl+@ / Ctrl+2 (NUL)

// The xterm modifier parameter is 1 + a bit set: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta.
std::uint8_t modsFromParam(int p) {
  if (p < 2) return 0;
  int bits = p - 1;
  std::uint8_t m = 0;
  if (bits & 1) m |= kmShift;
  if (bits & (2 | 8)) m |= kmAlt;
  if (bits & 4) m |= kmCtrl;
  return m;
}

struct ModifiedKey {
  KeyCode plain, ctrl, alt;
};
// Ctrl and Alt forms of the cursor block and of Tab, Enter and Backspace, as a PC BIOS gives
// them on an enhanced keyboard.
constexpr std::array<ModifiedKey, 13> kModified = {{
    {kbHome, kbCtrlHome, 0x9700},
    {kbUp, 0x8D00, 0x9800},
    {kbPgUp, kbCtrlPgUp, 0x9900},
    {kbLeft, kbCtrlLeft, 0x9B00},
    {kbRight, kbCtrlRight, 0x9D00},
    {kbEnd, kbCtrlEnd, 0x9F00},
    {kbDown, 0x9100, 0xA000},
    {kbPgDn, kbCtrlPgDn, 0xA100},
    {kbIns, 0x9200, 0xA200},
    {kbDel, 0x9300, 0xA300},
    {kbTab, 0x9400, 0xA500},
    {kbEnter, 0x1C0A, 0x1C00},
    {kbBack, 0x0E7F, 0x0E00},
}};

// Alt with a punctuation key: the key's scan code with character 0.
KeyCode altPunctuation(std::uint8_t ch) {
  switch (ch) {
    case '-':
      return 0x8200;
    case '=':
      return 0x8300;
    case '[':
      return 0x1A00;
    case ']':
      return 0x1B00;
    case ';':
      return 0x2700;
    case '\'':
      return 0x2800;
    case '`':
      return 0x2900;
    case '\\':
      return 0x2B00;
    case ',':
      return 0x3300;
    case '.':
      return 0x3400;
    case '/':
      return 0x3500;
    default:
      return kbNoKey;
  }
}

// The PC word of `plain` pressed with `mods`. Alt wins over Ctrl, Ctrl over Shift; a
// combination the PC has no word for keeps the plain word (the modifiers travel in the event).
// NOLINTNEXTLINE(readability-function-cognitive-complexity): one branch per key and modifier
KeyCode applyMods(KeyCode plain, std::uint8_t mods) {
  const std::uint8_t sc = scanOf(plain);
  if (charOf(plain) == 0 && sc >= 0x3B && sc <= 0x44) {
    const int n = sc - 0x3A;
    if (mods & kmAlt) return altFKey(n);
    if (mods & kmCtrl) return ctrlFKey(n);
    if (mods & kmShift) return shiftFKey(n);
    return plain;
  }
  if (plain == kbF11 || plain == kbF12) {
    if (mods & kmAlt) return static_cast<KeyCode>(plain + 0x0600);
    if (mods & kmCtrl) return static_cast<KeyCode>(plain + 0x0400);
    if (mods & kmShift) return static_cast<KeyCode>(plain + 0x0200);
    return plain;
  }
  for (const auto& m : kModified) {
    if (m.plain != plain) continue;
    if (mods & kmAlt) return m.alt;
    if (mods & kmCtrl) return m.ctrl;
    if (plain == kbTab && (mods & kmShift)) return kbShiftTab;
    return plain;
  }
  if (mods & kmAlt) {
    const std::uint8_t ch = charOf(plain);
    if (KeyCode k = altKey(static_cast<char>(ch)); ch < 0x80 && k != kbNoKey) return k;
    if (KeyCode k = altPunctuation(ch); k != kbNoKey) return k;
  }
  return plain;
}

// The key of a C0 control byte or DEL, as the PC keyboard gives it.
KeyCode controlKey(std::uint8_t b) {
  switch (b) {
    case 0x00:
      return kbCtrlAt;
    case 0x08:
      return kbBack;  // ^H
    case 0x09:
      return kbTab;
    case 0x0A:  // LF, from terminals that send it for Enter
    case 0x0D:
      return kbEnter;
    case 0x1B:
      return kbEsc;
    case 0x1C:
      return 0x2B1C;  // Ctrl+Backslash
    case 0x1D:
      return 0x1B1D;  // Ctrl+]
    case 0x1E:
      return 0x071E;  // Ctrl+^
    case 0x1F:
      return 0x0C1F;  // Ctrl+_
    case 0x7F:
      return kbBack;
    default:
      return static_cast<KeyCode>(b);  // Ctrl+A .. Ctrl+Z are 1 .. 26
  }
}

// Keys of "CSI n ~": the VT220 / xterm / rxvt / Linux console numbering.
struct TildeKey {
  int n;
  KeyCode key;
  std::uint8_t mods;
};
constexpr std::array<TildeKey, 28> kTildeKeys = {{
    {1, kbHome, 0},
    {2, kbIns, 0},
    {3, kbDel, 0},
    {4, kbEnd, 0},
    {5, kbPgUp, 0},
    {6, kbPgDn, 0},
    {7, kbHome, 0},
    {8, kbEnd, 0},
    {11, kbF1, 0},
    {12, kbF2, 0},
    {13, kbF3, 0},
    {14, kbF4, 0},
    {15, kbF5, 0},
    {17, kbF6, 0},
    {18, kbF7, 0},
    {19, kbF8, 0},
    {20, kbF9, 0},
    {21, kbF10, 0},
    {23, kbF11, 0},
    {24, kbF12, 0},
    // rxvt and the Linux console send Shift+F3 .. Shift+F10 as F13 .. F20.
    {25, kbF3, kmShift},
    {26, kbF4, kmShift},
    {28, kbF5, kmShift},
    {29, kbF6, kmShift},
    {31, kbF7, kmShift},
    {32, kbF8, kmShift},
    {33, kbF9, kmShift},
    {34, kbF10, kmShift},
}};

// Final bytes of "CSI [1;m] X" and "SS3 [m] X" that name a key.
KeyCode letterKey(char f) {
  switch (f) {
    case 'A':
      return kbUp;
    case 'B':
      return kbDown;
    case 'C':
      return kbRight;
    case 'D':
      return kbLeft;
    case 'H':
      return kbHome;
    case 'F':
      return kbEnd;
    case 'P':
      return kbF1;
    case 'Q':
      return kbF2;
    case 'R':
      return kbF3;
    case 'S':
      return kbF4;
    default:
      return kbNoKey;
  }
}

// rxvt: Shift+arrows are "CSI a..d", Ctrl+arrows "SS3 a..d".
KeyCode rxvtArrow(char f) {
  switch (f) {
    case 'a':
      return kbUp;
    case 'b':
      return kbDown;
    case 'c':
      return kbRight;
    case 'd':
      return kbLeft;
    default:
      return kbNoKey;
  }
}

// The numeric keypad in application mode (SS3 p..y and friends) gives its characters.
std::uint8_t keypadChar(char f) {
  if (f >= 'p' && f <= 'y') return static_cast<std::uint8_t>('0' + (f - 'p'));
  switch (f) {
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    default:
      return 0;
  }
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// One decoded piece of input: how many bytes it took, and what it means.
struct Token {
  enum class Kind { NeedMore, Drop, Key, Mouse, PasteStart, PasteEnd };
  Kind kind = Kind::Drop;
  std::size_t used = 0;
  KeyCode key = kbNoKey;  // Key: the plain word, before `mods` are applied
  std::uint8_t mods = 0;
  int code = 0;  // Mouse: the button code as the terminal sent it
  int x = 0;     // Mouse: 0-based cell
  int y = 0;
  bool sgr = false;      // Mouse: SGR form (releases name their button)
  bool release = false;  // Mouse: SGR release ('m')

  static Token needMore() { return {Kind::NeedMore}; }
  static Token drop(std::size_t n) { return {Kind::Drop, n}; }
  static Token makeKey(std::size_t n, KeyCode k, std::uint8_t m = 0) {
    return {Kind::Key, n, k, m};
  }
};

// UTF-8 text character at s[0] (a byte >= 0x80).
Token parseUtf8(std::string_view s) {
  const codepage::Utf8Step step = codepage::firstUtf8(s);
  if (step.kind == codepage::Utf8Step::Kind::CutShort) return Token::needMore();
  const std::optional<std::uint8_t> b =
      step.kind == codepage::Utf8Step::Kind::Char ? codepage::unicodeToCp437(step.c) : std::nullopt;
  if (b) return Token::makeKey(step.length, charKey(*b));
  return Token::drop(step.length);  // malformed, or no character of code page 437
}

// A byte that is not ESC: a control key, a printable character or UTF-8 text.
Token parsePlain(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b < 0x20 || b == 0x7F) return Token::makeKey(1, controlKey(b));
  if (b < 0x7F) return Token::makeKey(1, charKey(b));
  return parseUtf8(s);
}

// "ESC [ M b x y": the X10 / normal mouse encoding, each value offset by 32.
Token x10Mouse(const ControlSequence& cs) {
  Token t;
  t.kind = Token::Kind::Mouse;
  t.used = cs.length;
  t.code = cs.params[0] - 32;
  t.x = std::max(0, cs.params[1] - 33);
  t.y = std::max(0, cs.params[2] - 33);
  if (t.code < 0) return Token::drop(cs.length);
  return t;
}

// "ESC [ < b ; x ; y M" (press) and "... m" (release): the SGR mouse encoding, 1-based cells.
Token sgrMouse(const ControlSequence& cs) {
  if ((cs.final != 'M' && cs.final != 'm') || cs.paramCount < 3) return Token::drop(cs.length);
  Token t;
  t.kind = Token::Kind::Mouse;
  t.used = cs.length;
  t.code = cs.params[0];
  t.x = std::max(0, cs.params[1] - 1);
  t.y = std::max(0, cs.params[2] - 1);
  t.sgr = true;
  t.release = cs.final == 'm';
  return t;
}

// "CSI n [;m] ~" and rxvt's "CSI n $ / ^ / @": the keys numbered in kTildeKeys.
Token tildeKey(const ControlSequence& cs) {
  const auto& p = cs.params;
  std::uint8_t mods = cs.paramCount >= 2 ? modsFromParam(p[1]) : 0;
  if (cs.final == '$') mods |= kmShift;
  if (cs.final == '^') mods |= kmCtrl;
  if (cs.final == '@') mods |= kmCtrl | kmShift;
  for (const auto& k : kTildeKeys)
    if (k.n == p[0])
      return Token::makeKey(cs.length, k.key, static_cast<std::uint8_t>(mods | k.mods));
  return Token::drop(cs.length);
}

// A sequence of the usual form (no marker): a key, the start or end of a paste, or nothing.
Token csiKey(const ControlSequence& cs) {
  const auto& p = cs.params;
  const char fin = cs.final;
  if (fin == '~' && cs.paramCount == 1 && (p[0] == 200 || p[0] == 201))
    return {p[0] == 200 ? Token::Kind::PasteStart : Token::Kind::PasteEnd, cs.length};
  if (fin == '~' || fin == '$' || fin == '^' || fin == '@') return tildeKey(cs);
  if (fin == 'Z') return Token::makeKey(cs.length, kbTab, kmShift);
  if (KeyCode k = rxvtArrow(fin); k != kbNoKey) return Token::makeKey(cs.length, k, kmShift);
  if (KeyCode k = letterKey(fin); k != kbNoKey) {
    // "CSI 1;m X" from xterm; a lone parameter above 1 is the modifier in older forms.
    const std::uint8_t mods = cs.paramCount >= 2   ? modsFromParam(p[1])
                              : cs.paramCount == 1 ? modsFromParam(p[0])
                                                   : 0;
    return Token::makeKey(cs.length, k, mods);
  }
  return Token::drop(cs.length);
}

// What a scanned control sequence means.
Token mapCsi(const ControlSequence& cs) {
  switch (cs.status) {
    case ControlSequence::Status::NeedMore:
      return Token::needMore();
    case ControlSequence::Status::Broken:
      return Token::drop(cs.length);
    case ControlSequence::Status::Whole:
      break;
  }
  switch (cs.marker) {
    case 0:
      return csiKey(cs);
    case '[':  // Linux console F1..F5: ESC [ [ A..E
      if (cs.final >= 'A' && cs.final <= 'E')
        return Token::makeKey(cs.length, fKey(cs.final - 'A' + 1));
      return Token::drop(cs.length);
    case 'M':
      return x10Mouse(cs);
    case '<':
      return sgrMouse(cs);
    default:
      return Token::drop(cs.length);  // replies to queries we never send
  }
}

// A control sequence "ESC [ ...".
Token parseCsi(std::string_view s) {
  return mapCsi(ScanControlSequence(s, kMaxSequence));
}

// "ESC O [m] X": SS3 keys (application cursor keys, F1..F4, the keypad).
Token parseSs3(std::string_view s) {
  std::size_t i = 2;
  int param = 0;
  while (i < s.size() && isDigit(s[i]) && i < 6) param = param * 10 + (s[i++] - '0');
  if (i >= s.size()) return Token::needMore();
  const auto f = static_cast<unsigned char>(s[i]);
  if (!(f >= 0x40 && f <= 0x7E)) return Token::drop(i);
  const std::size_t used = i + 1;
  const char fin = static_cast<char>(f);
  const std::uint8_t mods = modsFromParam(param);
  if (KeyCode k = letterKey(fin); k != kbNoKey) return Token::makeKey(used, k, mods);
  if (KeyCode k = rxvtArrow(fin); k != kbNoKey) return Token::makeKey(used, k, kmCtrl);
  if (fin == 'M') return Token::makeKey(used, kbEnter, mods);
  if (std::uint8_t c = keypadChar(fin)) return Token::makeKey(used, charKey(c), mods);
  return Token::drop(used);
}

// Anything starting with ESC.
Token parseEscape(std::string_view s) {
  if (s.size() < 2) return Token::needMore();
  if (s[1] == '[') return parseCsi(s);
  if (s[1] == 'O') return parseSs3(s);
  if (s[1] == kEsc) {
    // ESC before a whole sequence is Alt with that key (rxvt, and Alt+F-keys of several
    // terminals). ESC ESC otherwise is two presses of Esc.
    if (s.size() < 3) return Token::needMore();
    if (s[2] == '[' || s[2] == 'O') {
      Token inner = parseEscape(s.substr(1));
      if (inner.kind == Token::Kind::NeedMore) return inner;
      if (inner.kind == Token::Kind::Key) {
        inner.used += 1;
        inner.mods |= kmAlt;
        return inner;
      }
      if (inner.kind == Token::Kind::Drop) {
        inner.used += 1;
        return inner;
      }
    }
    return Token::makeKey(1, kbEsc);  // a mouse report after ESC: Esc, then the report
  }
  // Alt with a typed key: ESC and the key's byte (meta-sends-escape).
  Token inner = parsePlain(s.substr(1));
  if (inner.kind == Token::Kind::Key) {
    inner.used += 1;
    inner.mods |= kmAlt;
  } else if (inner.kind == Token::Kind::Drop) {
    inner.used += 1;
  }
  return inner;
}

// What is still waiting once the delay has passed.
Token resolveTimedOut(std::string_view s) {
  if (s[0] != kEsc) return Token::drop(s.size());  // a cut-off UTF-8 character
  if (s.size() == 1 || s[1] == kEsc) return Token::makeKey(1, kbEsc);
  if (s.size() == 2 && (s[1] == '[' || s[1] == 'O'))
    return Token::makeKey(2, static_cast<KeyCode>(s[1]), kmAlt);  // Alt+[ or Alt+O
  return Token::drop(s.size());
}

}  // namespace

std::vector<Event> KeyDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
  std::vector<Event> out;
  if (!pending_.empty() && nowMs - pendingSince_ >= escDelayMs) decode(nowMs, true, out);
  pending_.append(bytes);
  decode(nowMs, false, out);
  // The wait for the rest of a sequence runs from the last bytes that came in.
  if (!pending_.empty()) pendingSince_ = nowMs;
  lastBytesMs_ = nowMs;
  return out;
}

std::vector<Event> KeyDecoder::flush(std::int64_t nowMs) {
  std::vector<Event> out;
  if (!pending_.empty() && nowMs - pendingSince_ >= escDelayMs) decode(nowMs, true, out);
  if (pasting_ && nowMs - lastBytesMs_ >= pasteIdleMs) {
    pending_.clear();  // at most the start of a sequence that never came whole
    endPaste(out);
  }
  return out;
}

int KeyDecoder::pendingTimeoutMs(std::int64_t nowMs) const {
  if (!pending_.empty())
    return static_cast<int>(
        std::clamp<std::int64_t>(pendingSince_ + escDelayMs - nowMs, 0, escDelayMs));
  if (pasting_)
    return static_cast<int>(
        std::clamp<std::int64_t>(lastBytesMs_ + pasteIdleMs - nowMs, 0, pasteIdleMs));
  return -1;
}

void KeyDecoder::endPaste(std::vector<Event>& out) {
  pasting_ = false;
  std::string text = paste_.take();
  if (!text.empty()) out.push_back(paste(std::move(text)));
}

std::size_t KeyDecoder::decodePaste(std::string_view s, bool timedOut, std::vector<Event>& out) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b != kEsc && (b < 0x20 || b == 0x7F)) {
    paste_.addControl(b);
    return 1;
  }
  Token t = b == kEsc ? parseEscape(s) : parsePlain(s);
  if (t.kind == Token::Kind::NeedMore) {
    if (!timedOut) return 0;
    t = Token::drop(b == kEsc ? 1 : s.size());
  }
  if (t.kind == Token::Kind::PasteEnd)
    endPaste(out);
  else if (t.kind == Token::Kind::Key && b != kEsc)
    paste_.addChar(charOf(t.key));
  // Keys with Alt, function keys and mouse reports inside a paste are no text: left out.
  return std::max<std::size_t>(t.used, 1);
}

void KeyDecoder::decode(std::int64_t nowMs, bool timedOut, std::vector<Event>& out) {
  const std::string_view all = pending_;
  std::size_t pos = 0;
  while (pos < all.size()) {
    const std::string_view s = all.substr(pos);
    if (pasting_) {
      const std::size_t used = decodePaste(s, timedOut, out);
      if (used == 0) break;
      pos += used;
      continue;
    }
    Token t = s[0] == kEsc ? parseEscape(s) : parsePlain(s);
    if (t.kind == Token::Kind::NeedMore) {
      if (!timedOut) break;
      t = resolveTimedOut(s);
    }
    if (t.kind == Token::Kind::Key)
      out.push_back(keyDown(applyMods(t.key, t.mods), t.mods));
    else if (t.kind == Token::Kind::Mouse)
      emitMouse(t.code, {t.x, t.y}, t.sgr, t.release, nowMs, out);
    else if (t.kind == Token::Kind::PasteStart)
      pasting_ = true;
    pos += std::max<std::size_t>(t.used, 1);
  }
  pending_.erase(0, std::min(pos, pending_.size()));
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one branch per mouse report kind
void KeyDecoder::emitMouse(int code, Point at, bool sgr, bool release, std::int64_t nowMs,
                           std::vector<Event>& out) {
  std::uint8_t mods = 0;
  if (code & 4) mods |= kmShift;
  if (code & 8) mods |= kmAlt;
  if (code & 16) mods |= kmCtrl;
  if (code & 128) return;  // buttons 8 to 11: nothing in this program uses them

  Event e;
  if (code & 64) {
    const int b = code & 3;
    if (b > 1) return;  // sideways scrolling
    e = mouseWheel(at.x, at.y, b == 0 ? -1 : +1);
    e.mouse.modifiers = mods;
    out.push_back(e);
    return;
  }
  const int b = code & 3;
  const std::uint8_t bit = b == 0 ? mbLeft : b == 1 ? mbMiddle : b == 2 ? mbRight : 0;
  if (code & 32) {  // motion: reported only while a button is held
    const std::uint8_t buttons = held_ ? held_ : bit;
    if (buttons == 0) return;
    e = mouseMove(at.x, at.y, buttons);
  } else if (release || (!sgr && bit == 0)) {
    // SGR names the released button; the X10 form does not, so it releases all held ones.
    std::uint8_t released = sgr ? bit : held_;
    if (released == 0) released = held_ ? held_ : std::uint8_t{mbLeft};
    held_ &= static_cast<std::uint8_t>(~released);
    e = mouseUp(at.x, at.y, released);
  } else if (bit != 0) {
    held_ |= bit;
    const bool dbl = lastDownValid_ && lastDownButton_ == bit && lastDownAt_ == at &&
                     nowMs - lastDownMs_ <= doubleClickMs;
    // A double click ends the pair: a third quick click starts a new one.
    lastDownValid_ = !dbl;
    lastDownButton_ = bit;
    lastDownAt_ = at;
    lastDownMs_ = nowMs;
    e = mouseDown(at.x, at.y, bit, dbl);
  } else {
    return;
  }
  e.mouse.modifiers = mods;
  out.push_back(e);
}

}  // namespace tui
