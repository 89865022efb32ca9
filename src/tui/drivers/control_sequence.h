#pragma once
// Takes a control sequence "ESC [ ..." apart without giving it a meaning: its marker, its
// numeric parameters, its final byte and how many bytes it takes. The key decoder then maps
// what was scanned to a key, a mouse report or nothing.

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace tui {

struct ControlSequence {
  enum class Status {
    Whole,     // a whole sequence of `length` bytes
    NeedMore,  // cut off: the rest may still come
    Broken,    // no sequence: drop its first `length` bytes
  };
  Status status = Status::NeedMore;
  std::size_t length = 0;
  // The byte after "ESC [" that tells the form: '<', '=', '>' or '?' (private forms, with
  // parameters); '[' (the Linux console's "ESC [ [ A"; `final` is the byte after it); 'M' (the
  // X10 mouse report "ESC [ M b x y", whose three bytes are the parameters as they came); 0
  // for the usual form.
  char marker = 0;
  // The first four parameters, each at most 100000; more are counted but not kept. "1;;5"
  // holds 1, 0, 5. No digits and no separators: no parameters.
  std::array<int, 4> params{};
  std::size_t paramCount = 0;
  // 0x40..0x7E, or rxvt's '$'.
  char final = 0;

  friend bool operator==(const ControlSequence&, const ControlSequence&) = default;
};

std::ostream& operator<<(std::ostream& os, const ControlSequence& cs);

// Scans the sequence at the start of `s`, which begins with "ESC [". Intermediate bytes
// (0x20..0x2F) before the final byte make the whole sequence Broken; any other byte where a
// parameter or the final byte belongs breaks it off before that byte. A sequence longer than
// `maxLength` without its final byte is Broken whole.
ControlSequence ScanControlSequence(std::string_view s, std::size_t maxLength);

}  // namespace tui
