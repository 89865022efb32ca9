#pragma once
// One line of the journal QUELBX.JNL: who changed what, when, and the quantity before and after.
//
// The journal is text a person reads with less: code page 437 as the register, CR LF line ends,
// a first line naming the columns, then one line per change with its fields separated by a tab:
//
//   Time  Login  Host  Operation  Item  Description  Before  After  Remark
//
// Time is the desk's local date and time in ISO 8601 with its offset (2026-12-25T13:05:09+01:00);
// Item is the item's log name (AAAAAAA1.LOG), which names it for good where its number changes;
// Before and After are quantities on hand, blank where the item was not there (before an Add,
// after a Remove). A field never holds a tab, CR, LF or Ctrl+Z: each is written as a blank.
// Columns after Remark, written by a newer version, are read and kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/local_time.h"

namespace qb {

// The operations, as the Operation column names them.
inline constexpr std::string_view JournalAdd = "Add";
inline constexpr std::string_view JournalEdit = "Edit";
inline constexpr std::string_view JournalRemove = "Remove";
inline constexpr std::string_view JournalIn = "In";
inline constexpr std::string_view JournalOut = "Out";
inline constexpr std::string_view JournalCount = "Count";
inline constexpr std::string_view JournalUndo = "Undo";
inline constexpr std::string_view JournalLevels = "Levels";
inline constexpr std::string_view JournalImport = "Import";  // an item added by the companion

struct JournalEntry {
  std::string time;  // ISO 8601 with offset
  std::string login;
  std::string host;
  std::string operation;
  std::string logName;
  std::string description;
  std::optional<int> before;
  std::optional<int> after;
  std::string remark;
  std::vector<std::string> more;  // columns this version does not know, kept as read
};

// The first line, without its line end.
std::string JournalHeaderLine();

// `time` as ISO 8601 with its offset: 2026-12-25T13:05:09+01:00 (-05:30, +00:00).
std::string IsoTime(const LocalTime& time);

// Text from the system (a login or host name, in UTF-8) as code page 437, "?" for what has no form
// there.
std::string DeskText(std::string_view utf8);

// The line for `entry`, without its line end.
std::string FormatJournalLine(const JournalEntry& entry);

// The entry a line (without its line end) holds; nothing when it is not a journal line: fewer
// than nine fields, an empty time, operation or item, or a Before or After that is neither blank
// nor a whole number in -32768..32767.
std::optional<JournalEntry> ParseJournalLine(std::string_view line);

// The date part (YYYY-MM-DD) of an entry's time, as it was written at the desk.
std::string_view JournalDate(const JournalEntry& entry);

// When and by whom, as the screen shows it: "25/12/2026 13:05, anna at desk3" (the local time
// of the desk that wrote it); the time as written when it is not ISO 8601.
std::string JournalWhen(const JournalEntry& entry);

}  // namespace qb
