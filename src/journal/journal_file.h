#pragma once
// The journal file QUELBX.JNL in the data folder: appended to one line per change, under the
// register's exclusive lock, and read back line by line.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_line.h"
#include "sys/file_handle.h"

namespace qb {

inline constexpr std::string_view JournalFileName = "QUELBX.JNL";
inline constexpr std::string_view JournalFailedText = "Could not access journal file";

// ProgramDir + JournalFileName.
std::string JournalPath();

// One line made ready for the journal before the change that it records is made, so that a
// change whose line cannot be written is refused before anything changes, and one whose line
// went in can be taken back when the change fails after it. The journal is a regular file of the
// folder, never followed through a link and opened without waiting.
class JournalAppend {
 public:
  // Prepares `line` (without its line end; several lines joined by CR LF go in the one write)
  // for the journal at `path`.
  JournalAppend(std::string path, std::string_view line);

  // True when the journal is open for the line, or missing (append creates it); false when it
  // is there but is no regular file, cannot be opened for appending, its end cannot be read, or
  // the disk has no room for the line.
  bool ready() const { return ready_; }

  // Adds the line in one write and syncs the journal: a missing journal is created with its
  // first line (in the same write) and its folder synced. After a line cut short by a crash the
  // line starts on a line of its own. False when a step fails; the journal is then as it was, as
  // far as the disk lets. Reports nothing.
  bool append();

  // The journal's size before the line: where append puts it (0 for a journal that is missing).
  off_t at() const { return size_; }

  // Takes back the line that append added (the change it records failed after it): the journal
  // is cut back to its size before, or erased when append created it, and synced. False when
  // that fails. Reports nothing.
  bool takeBack();

  // The journal's size before the line (0 when missing), and where the line's first byte will
  // stand once appended (after the column names of a journal created for it, or the line end
  // put before it).
  off_t sizeBefore() const { return size_; }
  bool missing() const { return missing_; }
  off_t lineAt() const { return lineAt_; }

 private:
  std::string path_;
  std::string bytes_;   // the line end put first (if any), the line, CR LF
  std::string folder_;  // the journal's folder, when the journal is missing
  FileHandle file_;     // open for appending, unless the journal is missing
  bool ready_ = false;
  bool missing_ = false;
  bool appended_ = false;
  off_t size_ = 0;  // the journal's size before the line
  off_t lineAt_ = 0;
};

// The bytes that put `line` (without its line end) into a journal of `size` bytes whose last two
// bytes are `lastTwo` (a journal of one byte: CR and that byte): the first line naming the columns
// in an empty journal, a line end first after a last line cut short, then the line and its CR LF.
std::string JournalBytesAt(off_t size, std::string_view lastTwo, std::string_view line);

// What a read of the journal met besides its entries.
struct JournalReadStatus {
  bool readable = true;              // false: the journal is there but could not be read
  std::vector<std::size_t> damaged;  // line numbers (1-based) that are not journal lines
  std::size_t cutShort = 0;          // the number of a last line without its line end; 0: none
};

// Reads the journal at `path` from its start, handing each entry to `onEntry` in the order they
// were written. A missing journal has no entries. The first line (the column names) is not an
// entry; a last line without its line end (cut short by a crash) is skipped, as is every line that
// is no journal line, whose number is kept in the status. Only the first `limit` bytes are read
// (what the journal held at a moment: lines appended since are not looked at).
JournalReadStatus ReadJournal(const std::string& path,
                              const std::function<void(const JournalEntry&)>& onEntry,
                              std::uint64_t limit = UINT64_MAX);

// The last entry of the journal at `path` for the item `logName` with the operation
// `operation`, the one that ReadJournal hands over last: lines that are no journal lines and a
// last line cut short are passed over alike. Read from the journal's end backwards, so that a
// recent entry is found without a read of the whole journal. Nothing when there is none (or the
// journal cannot be read).
std::optional<JournalEntry> LastJournalEntry(const std::string& path, std::string_view logName,
                                             std::string_view operation);

}  // namespace qb
