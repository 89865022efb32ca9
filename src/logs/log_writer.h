#pragma once
// The movement log of an item: a four-line header, then one line per movement, CR LF ends.

#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

inline constexpr std::size_t LogWidth = 75;

// Header lines, without line ends.
std::string LogTitleLine(std::string_view description);  // CenterText(description, 75)
std::string LogHeadingLine();                            // Date ... In ... Out ... Balance
std::string LogRuleLine();                               // 75 "-"
// The four header lines (title, empty line, heading, rule), each followed by CR LF.
std::string LogHeader(std::string_view description);

// The movement line for the current MovementEntry, without line end: Date, 4 blanks, Remark
// padded to 25, 4 blanks, In column (8), 4 blanks, Out column (8), 4 blanks, Balance (8).
// Direction 1 (In) fills the In column, any other the Out column.
std::string FormatLogLine(int direction);

// Appends `line` + CR LF to the log at `path`: creates the log with LogHeader(description) when
// it does not exist (an existing log, even an empty one, gets no header), and first cuts the file
// at the first Ctrl+Z (26) in its last 128 bytes; when the text left does not end in LF, a CR LF
// goes before the line, so the line starts on a line of its own. The log is synced after the line
// (and a new one, with its folder, after its header), so a movement shown as done survives a
// power cut. Reports "Could not access log file" and returns false when any step fails
// (creating, writing the header, opening, cutting, writing, syncing, closing).
bool AppendToLog(const std::string& path, std::string_view description, std::string_view line);

// Reads record n into WorkRecord (reporting "Error reading database file" on failure, then
// stopping) and appends FormatLogLine(direction) to the item's log ProgramDir + LogName, titled
// with WorkRecord.Description. A LogName that is not a log name (IsLogName) is refused with
// "Could not access log file"; nothing is touched then.
void AppendMovement(std::uint16_t n, int direction);

}  // namespace qb
