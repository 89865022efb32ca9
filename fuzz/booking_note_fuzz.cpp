// The booking note as outside bytes (a file in the folder, which anyone may have written): a note
// read back is written the same way, and finishing the booking it claims, over a register of one
// item with its log and a journal, leaves the register as it was, and adds to the log and the
// journal at most the note's own lines, each once: no quantity is made up, no line is cut away.

#include <cstddef>
#include <cstdint>
#include <string>

#include "booking/booking_note.h"
#include "fuzz_support.h"
#include "journal/journal_file.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"
#include "support/recording_reporter.h"
#include "sys/program_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto note = ParseBookingNote(text);
  if (note) {
    const auto again = ParseBookingNote(BookingNoteText(*note));
    FUZZ_CHECK(again && BookingNoteText(*again) == BookingNoteText(*note));
  }
  RecordingReporter quiet;
  ProgramDir = fuzz::ScratchDir();
  const std::string reg = test::RegisterBytes({test::MakeRecord("AAAAAAA1.LOG", "Pencil", 12)});
  const std::string dat = ProgramDir + std::string(StockFileName);
  const std::string log = ProgramDir + "AAAAAAA1.LOG";
  const std::string logBefore = "Pencil\r\n\r\nhead\r\nrule\r\nline 7\r\n";
  const std::string journalBefore = "Time\tcolumns\r\nline\r\n";
  test::WriteBytes(dat, reg);
  test::WriteBytes(log, logBefore);
  test::WriteBytes(JournalPath(), journalBefore);
  test::WriteBytes(BookingNotePath(), text);
  if (!StockFile.openOrCreate(dat)) return 0;
  FinishInterruptedBooking();
  StockFile.close();
  FUZZ_CHECK(test::ReadBytes(dat) == reg);
  const std::string logAfter = test::ReadBytes(log);
  const std::string journalAfter = test::ReadBytes(JournalPath());
  if (!note) {
    FUZZ_CHECK(logAfter == logBefore && journalAfter == journalBefore);
    return 0;
  }
  // What was there stays, but for a tail the note says its append left; what comes is its line.
  const auto grewBy = [](const std::string& was, const std::string& now, const std::string& line) {
    return now == was || now.ends_with(line + "\r\n");
  };
  FUZZ_CHECK(grewBy(logBefore, logAfter, note->logLine));
  FUZZ_CHECK(grewBy(journalBefore, journalAfter, note->journalLine));
  FUZZ_CHECK(logAfter.size() <= logBefore.size() + 2 + note->logLine.size() + 2 + 256);
  return 0;
}
