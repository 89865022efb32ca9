// Palette files of any bytes through LoadPalette: the application palette becomes the file's
// first 127 bytes, and the screen redraws with every colour index in or out of range.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "palette/load_palette.h"
#include "support/file_bytes.h"
#include "support/recording_reporter.h"
#include "sys/reporter.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qb::RecordingReporter* messages = new qb::RecordingReporter;
  static tui::HeadlessDriver* driver = new tui::HeadlessDriver(80, 25);
  static tui::Application* app = new tui::Application(*driver);
  messages->messages.clear();
  const std::string path = fuzz::ScratchDir() + "QUELBX.PAL";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  qb::test::WriteBytes(path, bytes);
  FUZZ_CHECK(qb::LoadPalette(*app, path));
  const std::size_t kept = size < 127 ? size : 127;
  FUZZ_CHECK(app->appPalette() == bytes.substr(0, kept));
  FUZZ_CHECK(messages->messages.empty());
  return 0;
}
