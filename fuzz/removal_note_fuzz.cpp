// The removal note as outside bytes (a file in the folder, which anyone may have written): a note
// read back is written the same way, and finishing the removal it claims, over a register of
// four items, either leaves the register as it was or finishes a removal of one item, the last
// record taking its place: no record is made up, and none but one is lost; a removal finished has
// its journal line, the note's own where it holds one.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "journal/journal_file.h"
#include "stock/removal_note.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"
#include "support/recording_reporter.h"
#include "sys/program_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto note = ParseRemovalNote(text)) {
    const auto again = ParseRemovalNote(RemovalNoteText(*note));
    FUZZ_CHECK(again && RemovalNoteText(*again) == RemovalNoteText(*note));
  }
  RecordingReporter quiet;
  ProgramDir = fuzz::ScratchDir();
  const std::vector<StockRecord> items = {
      test::MakeRecord("AAAAAAA1.LOG", "Pencil", 1), test::MakeRecord("AAAAAAA2.LOG", "Paper", 2),
      test::MakeRecord("AAAAAAA3.LOG", "Pen", 3), test::MakeRecord("AAAAAAA4.LOG", "eraser", 4)};
  const std::string before = test::RegisterBytes(items);
  const std::string dat = ProgramDir + std::string(StockFileName);
  test::WriteBytes(dat, before);
  test::WriteBytes(ProgramDir + std::string(RemovalNoteName), text);
  const std::string journal = ProgramDir + std::string(JournalFileName);
  std::remove(journal.c_str());
  const std::optional<RemovalNote> note = ParseRemovalNote(text);
  if (!StockFile.openOrCreate(dat)) return 0;
  FinishInterruptedRemoval();
  StockFile.close();
  const std::string after = test::ReadBytes(dat);
  if (after == before) return 0;
  FUZZ_CHECK(after.size() == before.size() - RecordSize);
  FUZZ_CHECK(after.substr(0, RecordSize) == before.substr(0, RecordSize));
  // Item n gone, the last (eraser) in its place, the others where they were.
  int moved = 0;
  for (std::size_t n = 1; n < after.size() / RecordSize; ++n) {
    const std::string_view got(after.data() + n * RecordSize, RecordSize);
    const std::string_view was(before.data() + n * RecordSize, RecordSize);
    if (got == was) continue;
    FUZZ_CHECK(got == test::RecordBytes(items[3]));
    ++moved;
  }
  FUZZ_CHECK(moved <= 1);
  FUZZ_CHECK(note.has_value());
  const std::string lines = test::ReadBytes(journal);
  FUZZ_CHECK(note->journal ? lines.ends_with(note->journal->line + "\r\n")
                           : lines.find("\tRemove\t") != std::string::npos);
  return 0;
}
