// The stocktake's progress file as outside bytes (QUELBX.STK, which a person may edit by hand):
// whatever it holds, the stocktake read from it began at a time that reads as a moment, every
// item counted in it has a readable line of that beginning, and no stretch of the bytes read as
// a time crashes or gives a moment that its own text does not hold. Read in two goes, as a walk
// reads it (the file as far as some byte, then what was appended after), it holds the same
// stocktake as read whole, wherever the file was cut between the two reads.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "side_files/side_table.h"
#include "stocktake/iso_seconds.h"
#include "stocktake/stocktake_notes.h"
#include "stocktake/stocktake_progress.h"
#include "support/file_bytes.h"
#include "support/recording_reporter.h"
#include "sys/program_dir.h"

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

  // The two reads, over whole lines (a last line without its line end waits for its end) of a
  // file whose log names come once each (a second line of one is kept as it is by a whole read).
  if (bytes.empty() || bytes.back() != '\n') return 0;
  for (const SideTableProblem& p : table.problems())
    if (p.kind == SideTableProblem::Kind::DuplicateKey) return 0;
  RecordingReporter quiet;
  ProgramDir = fuzz::ScratchDir();
  const std::size_t cut = size > 0 ? data[0] % size : 0;
  test::WriteBytes(StocktakeFilePath(), bytes.substr(0, cut));
  StocktakeNotes notes("2000-01-01T00:00:00+00:00");
  notes.read();
  test::AppendBytes(StocktakeFilePath(), bytes.substr(cut));
  FUZZ_CHECK(notes.read());
  FUZZ_CHECK(IsoSeconds(notes.held().began) == began);
  FUZZ_CHECK(notes.held().counted == progress.counted);
  return 0;
}
