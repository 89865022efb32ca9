/*
 * Splits a control sequence into marker, parameters and final byte in one pass, keeping no state
 * between calls. ScanControlSequence sends the two forms of fixed length to their own helpers and
 * loops over the parameters of the rest. A result whose status was not set is NeedMore with length
 * 0, so the caller must scan again from the same ESC once more bytes are there.
 */
#include "tui/drivers/control_sequence.h"

#include <algorithm>
#include <ostream>

namespace tui {

namespace {

constexpr int MaxParam = 100000;
constexpr std::size_t X10Length = 6;

using Status = ControlSequence::Status;

bool isFinal(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}
bool isIntermediate(unsigned char b) {
  return b >= 0x20 && b <= 0x2F;
}
bool isPrivateMarker(char c) {
  return c == '<' || c == '=' || c == '>' || c == '?';
}

ControlSequence broken(std::size_t length) {
  return {.status = Status::Broken, .length = length};
}

// "ESC [ [ X": the Linux console's function keys.
ControlSequence scanLinuxKey(std::string_view s) {
  if (s.size() < 4) return {};
  const auto f = static_cast<unsigned char>(s[3]);
  // Three bytes go and the fourth stays, as it may be the ESC of a new sequence.
  if (!isFinal(f)) return broken(3);
  return {.status = Status::Whole, .length = 4, .marker = '[', .final = s[3]};
}

// "ESC [ M b x y": three raw bytes follow the M.
ControlSequence scanX10Mouse(std::string_view s) {
  if (s.size() < X10Length) return {};
  ControlSequence cs{.status = Status::Whole, .length = X10Length, .marker = 'M', .final = 'M'};
  for (std::size_t k = 0; k < 3; ++k) cs.params[k] = static_cast<unsigned char>(s[3 + k]);
  cs.paramCount = 3;
  return cs;
}

// Intermediate bytes from `i` on: the sequence is dropped up to and with its final byte.
ControlSequence skipIntermediates(std::string_view s, std::size_t i) {
  while (i < s.size() && isIntermediate(static_cast<unsigned char>(s[i]))) ++i;
  if (i >= s.size()) return {};
  // With ESC [ 1 space q, i stops at 4 and all 5 bytes go; a byte that cannot end the sequence is
  // kept.
  return broken(isFinal(static_cast<unsigned char>(s[i])) ? i + 1 : i);
}

}  // namespace

ControlSequence ScanControlSequence(std::string_view s, std::size_t maxLength) {
  if (s.size() < 3) return {};
  if (s[2] == '[') return scanLinuxKey(s);
  if (s[2] == 'M') return scanX10Mouse(s);

  ControlSequence cs;
  std::size_t i = 2;
  if (isPrivateMarker(s[i])) cs.marker = s[i++];
  bool any = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (cs.paramCount < cs.params.size()) {
        int& p = cs.params[cs.paramCount];
        // Capping at each digit keeps p * 10 from overflowing, however many digits come.
        p = std::min(p * 10 + (c - '0'), MaxParam);
      }
    } else if (c == ';' || c == ':') {
      // The count may run past the array; the size test above then skips further digits.
      ++cs.paramCount;
    } else {
      break;
    }
    any = true;
  }
  if (i >= s.size()) return s.size() > maxLength ? broken(s.size()) : ControlSequence{};
  // Only separators are counted so far, so the last parameter is added here: 1;;5 has two and
  // makes 3.
  if (any) ++cs.paramCount;
  const auto f = static_cast<unsigned char>(s[i]);
  // rxvt ends modified keys in '$' (Shift), which is an intermediate byte elsewhere.
  if (!isFinal(f) && f != '$') return isIntermediate(f) ? skipIntermediates(s, i) : broken(i);
  cs.status = Status::Whole;
  cs.length = i + 1;
  cs.final = static_cast<char>(f);
  return cs;
}

std::ostream& operator<<(std::ostream& os, const ControlSequence& cs) {
  static constexpr const char* Names[] = {"Whole", "NeedMore", "Broken"};
  os << Names[static_cast<int>(cs.status)] << " length " << cs.length;
  if (cs.marker != 0) os << " marker '" << cs.marker << "'";
  os << " params";
  for (std::size_t k = 0; k < std::min(cs.paramCount, cs.params.size()); ++k)
    os << ' ' << cs.params[k];
  if (cs.paramCount > cs.params.size()) os << " (" << cs.paramCount << " in all)";
  if (cs.final != 0) os << " final '" << cs.final << "'";
  return os;
}

}  // namespace tui
