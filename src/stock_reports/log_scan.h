#pragma once
// Reading a log for a report, by the rules the log viewer reads it with (TextLineReader: CR
// ends a line and takes one LF after it, a line keeps its first 255 characters, Ctrl+Z ends the
// text) and the movement line layout (ParseMovementLine). A line that is not a movement line,
// or whose date is not a day of the calendar, is skipped and counted; the log's header (any of
// its first four lines that is not a movement line: title, empty line, heading, rule) is passed
// over without being counted.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/movement_line.h"
#include "logs/text_line_reader.h"
#include "stock_reports/report_date.h"

namespace qb {

class LongWork;

// The header lines of a log: title, empty line, column heading, rule.
inline constexpr std::uint64_t LogHeaderLines = 4;

// What a report passed over, over all the logs it read.
struct SkippedLines {
  std::uint64_t lines = 0;  // lines that are not movement lines (header not counted)
  std::uint64_t logs = 0;   // logs that had at least one of them
  // Logs that could not be opened (missing, not a log name, not a regular file) or not read to
  // their end (the lines before the failure count), and the first such log's name.
  std::uint64_t unreadableLogs = 0;
  std::string firstUnreadable;
  bool operator==(const SkippedLines&) const = default;
};

// The closing lines that say what was skipped: "N lines of M logs were skipped: they are not
// movement lines." and "N logs could not be read (the first: NAME)." (singular forms for 1);
// none when nothing was.
std::vector<std::string> SkippedLinesText(const SkippedLines& skipped);

// Takes the movement lines of one log, in the order of its lines.
class MovementSink {
 public:
  virtual ~MovementSink() = default;
  virtual void movement(const ReportDate& date, const MovementLine& line) = 0;
};

// How far the work over all logs has come, for a scan that asks it between blocks.
struct ScanProgress {
  LongWork* work = nullptr;  // none: the scan is never given up
  std::uint64_t done = 0;    // logs read before this one
  std::uint64_t total = 0;   // logs to read
};

// Reads every line of `reader` to its end and hands each movement line to `sink`; returns the
// number of lines skipped. With a work in `progress`, its advance(done, total) is asked after
// every block of 64 KiB the reader reads, so that a long log can be given up: `stopped` is set
// then and the scan ends there.
std::uint64_t ScanMovements(TextLineReader& reader, MovementSink& sink,
                            const ScanProgress& progress, bool& stopped);

// Opens the log `logName` in ProgramDir as the program opens logs (only a log name, a regular
// file, not through a link) and scans it as above, adding what it skipped to `skipped`. False
// when it was given up. A log that cannot be opened or read is counted in `skipped`
// (unreadableLogs) and gives no lines; nothing is reported through reporter().
bool ScanLogFile(const std::string& logName, MovementSink& sink, SkippedLines& skipped,
                 const ScanProgress& progress);

// Reads the logs of `count` items in turn under one long work, "Reading the logs":
// `scanLog(i, progress)` reads item i's log (ScanLogFile with `progress`) and takes what it
// gathered, and the work advances after each. False, with *givenUp set, when the work was given
// up in a log (`scanLog` returned false) or between them; *givenUp is false otherwise.
bool ScanItemLogs(std::size_t count, bool* givenUp,
                  const std::function<bool(std::size_t, const ScanProgress&)>& scanLog);

}  // namespace qb
