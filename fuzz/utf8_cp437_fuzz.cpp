// UTF-8 input to code page 437: typed text arrives as UTF-8, and every character that has a
// code page 437 form arrives as that byte. Two directions: arbitrary code points through the
// table, and code page 437 text shown as UTF-8 and typed back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codepage/cp437.h"
#include "fuzz_support.h"
#include "tui/drivers/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Code points from the bytes, four at a time: the table maps both ways alike.
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    const char32_t c = static_cast<char32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                             (data[i + 3] & 0x1F) << 24);
    if (const auto b = codepage::unicodeToCp437(c)) {
      FUZZ_CHECK(*b >= 32 && *b != 127);  // control bytes are never typed
      FUZZ_CHECK(codepage::cp437ToUnicode(*b) == c);
    }
  }
  // The bytes as code page 437 text: shown as UTF-8 and typed back, each printable byte
  // arrives as itself.
  std::string printable;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] >= 32 && data[i] != 127) printable += static_cast<char>(data[i]);
  const std::string utf8 = codepage::cp437ToUtf8(printable);
  tui::KeyDecoder decoder;
  std::vector<tui::Event> events = decoder.feed(utf8, 0);
  for (tui::Event& e : decoder.flush(1000)) events.push_back(e);
  std::string typed;
  for (const tui::Event& e : events) {
    FUZZ_CHECK(e.isKey());
    typed += static_cast<char>(e.charCode());
  }
  FUZZ_CHECK(typed == printable);
  // Shown back as code page 437 (a path on the screen), the same bytes.
  FUZZ_CHECK(codepage::utf8ToCp437(utf8) == printable);
  // Arbitrary bytes as UTF-8 (malformed ones too) must decode without fault.
  tui::KeyDecoder raw;
  raw.feed(std::string_view(reinterpret_cast<const char*>(data), size), 0);
  raw.flush(1000);
  // And as a path to show: never longer than the bytes, no control byte left in it.
  const std::string shown =
      codepage::utf8ToCp437(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(shown.size() <= size);
  for (unsigned char b : shown) FUZZ_CHECK(b >= 32 && b != 127);
  return 0;
}
