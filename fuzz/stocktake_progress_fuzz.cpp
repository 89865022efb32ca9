// The stocktake's progress file as outside bytes (QUELBX.STK, which a person may edit by hand):
// whatever it holds, the stocktake read from it began at a time that reads as a moment, every
// item counted in it has a readable line of that beginning, and no stretch of the bytes read as
// a time crashes or gives a moment that its own text does not hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "side_files/side_table.h"
#include "stocktake/iso_seconds.h"
#include "stocktake/stocktake_progress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at + 25 <= bytes.size() && at < 64; ++at) {
    const std::string_view time = bytes.substr(at, 25);
    if (IsoSeconds(time)) FUZZ_CHECK(time[10] == 'T' && (time[19] == '+' || time[19] == '-'));
  }
  SideTable table("QUELBX.STK", StocktakeSchema());
  if (!table.parse(bytes)) return 0;
  const StocktakeProgress progress = ProgressIn(table);
  FUZZ_CHECK(progress.began.empty() == progress.counted.empty());
  if (progress.began.empty()) return 0;
  const auto began = IsoSeconds(progress.began);
  FUZZ_CHECK(began.has_value());
  for (const std::string& key : progress.counted) {
    const auto fields = table.find(key);
    FUZZ_CHECK(fields.has_value());
    FUZZ_CHECK(IsoSeconds((*fields)[1]) == began);
  }
  return 0;
}
