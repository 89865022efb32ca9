#pragma once
// The movement log of an item: a four-line header, then one line per movement, CR LF ends.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "logs/movement_entry.h"
#include "sys/file_handle.h"

namespace qb {

inline constexpr std::size_t LogWidth = 75;

// Header lines, without line ends.
std::string LogTitleLine(std::string_view description);  // CenterText(description, 75)
std::string LogHeadingLine();                            // Date ... In ... Out ... Balance
std::string LogRuleLine();                               // 75 "-"
// The four header lines (title, empty line, heading, rule), each followed by CR LF.
std::string LogHeader(std::string_view description);

// The movement line for `entry`, without line end: Date, 4 blanks, Remark padded to 25, 4 blanks,
// In column (8), 4 blanks, Out column (8), 4 blanks, Balance (8). The quantity stands in the
// column of `direction`; the other holds blanks.
std::string FormatLogLine(const MovementEntryData& entry, Direction direction);

// Whether a line written after `text` (a log's bytes up to its end or its first Ctrl+Z) needs a
// line end before it, so that a reader does not join it to the text's last line: a reader ends
// a line at CR, which takes one LF right after it along, and reads any other LF as a character.
// So false for an empty text and one ending in CR or in CR LF; true otherwise (an LF alone, or
// no line end at all).
bool NeedsLineEndBefore(std::string_view text);

// One line made ready for a log before the change that it records is stored, so that a change
// whose line cannot be logged can be left undone: the log is opened for appending (or found
// missing, to be created by append) and room for the line is set aside on the disk where the
// file system can do that. Nothing in the log changes until append.
class LogAppend {
 public:
  // Prepares `line` (without its line end) for the log at `path`. The log is one of the folder's
  // regular files, never followed through a link; ready() tells whether it could be prepared.
  LogAppend(std::string path, std::string_view line);

  // True when the log is open for the line, or missing; false when it is there but is no regular
  // file (a FIFO, a device, a folder, a socket, a link: none is opened for writing) or cannot be
  // opened for appending (write-protected, on a read-only disk), its tail cannot be read, or the
  // disk has no room for the line.
  bool ready() const { return ready_; }

  // Adds the line. A missing log is first created with LogHeader(description), synced with its
  // folder. The log is cut at the first Ctrl+Z (26) of its last 128 bytes, the line goes after a
  // CR LF when NeedsLineEndBefore says so, and the log is synced, so a movement shown as done
  // survives a power cut. False when a step fails (also when the log was not ready); the log is
  // then put back as it was, as far as the disk lets: a log created here is erased again, a cut
  // tail written back. Open windows on the log are told either way (AnnounceLogChange). Reports
  // nothing.
  bool append(std::string_view description);

  // Takes back the line that append added, when the change it went with fails after it: a log
  // that append created is erased, another is cut back to its bytes before (its Ctrl+Z tail
  // written back), synced. Open windows on the log are told. False when a step fails (nothing to
  // take back: true). Reports nothing.
  bool takeBack();

  // Where the log stands before the line, once prepared: its size after the cut at its Ctrl+Z (0
  // for a missing log), and whether it is missing (append then creates it).
  off_t sizeBefore() const { return kept_; }
  bool missing() const { return missing_; }
  // Where the line's first byte will stand once appended, after the line end put before it, or
  // after the header of a log created for it (titled with `description`).
  off_t lineAt(std::string_view description) const;

 private:
  bool appendTo(int fd);
  void putBack(int fd);

  std::string path_;
  std::string bytes_;         // the line end put first (if any), the line, CR LF
  std::size_t lineSize_ = 0;  // the line with its CR LF
  FileHandle log_;            // open for appending, unless the log is missing
  bool ready_ = false;
  bool missing_ = false;
  bool appended_ = false;
  off_t kept_ = 0;       // the log's size once cut at its Ctrl+Z
  std::string cutTail_;  // what the cut takes away: the Ctrl+Z and the bytes after it
};

// Appends `line` + CR LF to the log at `path` (LogAppend: prepared, then appended). Reports
// "Could not access log file" and returns false when any step fails (opening, creating, writing
// the header, cutting, writing, syncing, closing).
bool AppendToLog(const std::string& path, std::string_view description, std::string_view line);

// Reads record n into WorkRecord (reporting "Error reading database file" on failure, then
// stopping) and appends FormatLogLine(entry, direction) to the item's log ProgramDir + LogName,
// titled with WorkRecord.Description. A LogName that is not a log name (IsLogName) is refused
// with "Could not access log file"; nothing is touched then.
void AppendMovement(std::uint16_t n, const MovementEntryData& entry, Direction direction);

}  // namespace qb
