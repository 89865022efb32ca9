// Terminal input bytes to key and mouse events: any bytes, cut into any pieces at any times,
// give only well-formed events (a paste's text without control bytes), and nothing stays
// pending once the delays have passed.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "tui/drivers/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tui::KeyDecoder decoder;
  std::int64_t now = 1000;
  std::size_t i = 0;
  auto checkEvents = [](const std::vector<tui::Event>& events) {
    for (const tui::Event& e : events) {
      FUZZ_CHECK(e.isKey() || e.isMouse() || e.type == tui::EventType::Paste);
      if (e.type == tui::EventType::Paste) {
        FUZZ_CHECK(!e.text.empty() && e.text.size() <= tui::PasteText::maxBytes);
        for (unsigned char c : e.text) FUZZ_CHECK(c >= 32 || c == '\n' || c == '\t');
      } else if (e.isMouse()) {
        FUZZ_CHECK(e.mouse.where.x >= 0 && e.mouse.where.y >= 0);
        FUZZ_CHECK(e.mouse.wheel >= -1 && e.mouse.wheel <= 1);
      } else {
        FUZZ_CHECK(e.key != tui::kbNoKey);
      }
    }
  };
  // Each piece: one control byte (length and pause), then that many input bytes.
  while (i < size) {
    const std::uint8_t control = data[i++];
    const std::size_t length = std::min<std::size_t>(control & 0x1F, size - i);
    const std::string_view piece(reinterpret_cast<const char*>(data + i), length);
    i += length;
    checkEvents(decoder.feed(piece, now));
    now += (control >> 5) * 10;  // 0 to 70 ms between pieces
    const int wait = decoder.pendingTimeoutMs(now);
    FUZZ_CHECK(wait >= -1 && wait <= tui::KeyDecoder::pasteIdleMs);
    if (control & 0x80) checkEvents(decoder.flush(now));
  }
  now += tui::KeyDecoder::pasteIdleMs + 1;  // also ends a paste whose end never came
  checkEvents(decoder.flush(now));
  FUZZ_CHECK(!decoder.hasPending());
  FUZZ_CHECK(decoder.pendingTimeoutMs(now) == -1);
  return 0;
}
