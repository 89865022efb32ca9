#pragma once
// The note a booking (In, Out, a count, a correction) keeps beside the register while it works,
// QUELBX.BKG, and the finishing of a booking that a desk left part way. A booking writes the
// item's record, then its log line, then its journal line: a desk stopped in between (killed, or
// the power gone) would leave a quantity that no log line shows, or a change the journal lacks.
// So before the record changes, the booking writes down all it is about to do; whoever changes
// the register next (or the next start) reads the note and completes the booking, or finds that
// it never began, so that the register, the log and the journal hold the whole booking or none
// of it.
//
// The file stays in the folder between bookings, empty: clearing it is a cut to 0 bytes, not
// synced. A clearing lost to a power cut brings back the note of a booking that is whole on the
// disk, which the finishing recognises by the lines standing where the note says, and drops.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sys/file_handle.h"

namespace qb {

inline constexpr std::string_view BookingNoteName = "QUELBX.BKG";

// What a booking is about to do.
struct BookingNote {
  std::uint16_t item = 0;        // the item booked on, as the register numbers it
  std::string logName;           // its log name
  std::int16_t before = 0;       // the quantity on hand before the booking
  std::int16_t after = 0;        // and after it
  std::optional<off_t> logSize;  // the log's size before its line (after the cut at its Ctrl+Z);
                                 // none when the log was missing
  off_t logLineAt = 0;           // where the line's first byte goes in the log
  std::optional<off_t> journalSize;  // the same for the journal
  off_t journalLineAt = 0;
  std::string logLine;      // the movement line, without its line end
  std::string journalLine;  // the journal line, without its line end
};

// The note as its file holds it: a first line naming the columns, then one line of the item
// number, the log name, the quantities before and after, the log's size before and where the
// line goes in it (the size blank for a missing log), the same two for the journal, and the two
// lines in hexadecimal (a remark may hold any byte), fields separated by a tab, each line ended by
// CR LF.
std::string BookingNoteText(const BookingNote& note);
// The note that `text` holds; nothing when it is not a whole note.
std::optional<BookingNote> ParseBookingNote(std::string_view text);

// ProgramDir + BookingNoteName.
std::string BookingNotePath();

// The note as a booking writes it, before its record changes.
class BookingNoteFile {
 public:
  // Writes `note` at `path` (BookingNotePath()) and syncs it (and the folder, when the file is
  // new): true once it is on the disk. Never follows a symbolic link, refuses anything but a
  // regular file and never waits on one; false with errno otherwise.
  bool write(const std::string& path, const BookingNote& note);
  // Clears the note written (the booking is whole, or taken back): the file is cut to nothing,
  // not synced. False when the cut fails.
  bool clear();

 private:
  FileHandle file_;
};

// The whole note at BookingNotePath(); nothing when there is none (or it is cleared), or none that
// can be read whole (a damaged one, a link, anything but a regular file). Reads only.
std::optional<BookingNote> ReadBookingNote();

// Finishes the booking that the note records, if there is one, on the open StockFile, under the
// exclusive register lock that the caller holds (every change takes it first, then calls this,
// as does the start). When the item's record holds the quantity after the booking, the log line
// and the journal line go in where they are missing (a line cut short by a power cut first cut
// away); when it holds any other quantity or another item (the record was never written, or a
// copy that keeps no note changed it since), nothing is done. Then the note is cleared. Without a
// note it costs one open and one read. A damaged note is reported ("The booking note " + path +
// " is damaged and was dropped."), and nothing is done with it: the record changes only once its
// note is whole on the disk. False after reporting "Error reading database file" (the note or the
// register could not be read), "Could not access log file" or "Could not access journal file"
// (a line could not go in): the note is then kept for the next try, and the caller's change must
// not go on.
bool FinishInterruptedBooking();

// The start's share, after StartRegister: takes the exclusive register lock (reporting a lock
// that cannot be had) and finishes the booking a desk left part way (FinishInterruptedBooking).
// False when either failed, reported; the program goes on, and every change tries again.
bool FinishBookingAtStart();

}  // namespace qb
