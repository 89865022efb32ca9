/*
 * Turns the logs of a report's items into dated movement lines for a sink, and keeps account of
 * what could not be used. ScanItemLogs runs the caller's scanLog for one item after another under
 * a single LongWork; that callback calls ScanLogFile, which opens the log and has ScanMovements
 * parse it line by line. Skipped lines and unreadable logs add up in the caller's SkippedLines,
 * which SkippedLinesText later puts into words. Giving up starts as the stopped flag in
 * ScanMovements and travels back up as false.
 */
#include "stock_reports/log_scan.h"

#include <fcntl.h>

#include "stock/log_name.h"
#include "sys/file_handle.h"
#include "sys/program_dir.h"
#include "sys/progress.h"

namespace qb {

namespace {

std::string Count(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + (n == 1 ? one : many);
}

// A log name as a line may show it: a name that is not a log name may be long or hold control
// characters.
std::string ShownName(std::string_view name) {
  std::string shown(name.substr(0, 20));
  // Without the cast, a byte of 128 or more would be negative where char is signed, and would
  // become '?' like a control character.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  if (name.size() > 20) shown += "...";
  return shown;
}

}  // namespace

std::vector<std::string> SkippedLinesText(const SkippedLines& skipped) {
  std::vector<std::string> lines;
  if (skipped.lines > 0)
    lines.push_back(Count(skipped.lines, " line", " lines") + " of " +
                    Count(skipped.logs, " log", " logs") +
                    (skipped.lines == 1 ? " was skipped: it is not a movement line."
                                        : " were skipped: they are not movement lines."));
  if (skipped.unreadableLogs > 0)
    lines.push_back(Count(skipped.unreadableLogs, " log", " logs") + " could not be read" +
                    (skipped.unreadableLogs == 1 ? " (" : " (the first: ") +
                    ShownName(skipped.firstUnreadable) + ").");
  return lines;
}

std::uint64_t ScanMovements(TextLineReader& reader, MovementSink& sink,
                            const ScanProgress& progress, bool& stopped) {
  std::uint64_t number = 0;
  std::uint64_t skipped = 0;
  std::uint64_t blocks = reader.consumed();
  std::string_view line;
  for (;;) {
    const TextLineReader::Got got = reader.nextInBlock(line);
    if (got == TextLineReader::Got::End) break;
    if (got == TextLineReader::Got::Line) {
      ++number;
      const std::optional<MovementLine> m = ParseMovementLine(line);
      const std::optional<ReportDate> date = m ? ParseReportDate(m->date) : std::nullopt;
      if (date)
        sink.movement(*date, *m);
      else if (number > LogHeaderLines || m)
        ++skipped;
    }
    // A block was read: the user may give the work up.
    if (progress.work && reader.consumed() != blocks) {
      blocks = reader.consumed();
      if (!progress.work->advance(progress.done, progress.total)) {
        stopped = true;
        break;
      }
    }
  }
  return skipped;
}

bool ScanLogFile(const std::string& logName, MovementSink& sink, SkippedLines& skipped,
                 const ScanProgress& progress) {
  const auto unreadable = [&] {
    // The old count is compared, so the name is kept for the first such log and not overwritten
    // later.
    if (skipped.unreadableLogs++ == 0) skipped.firstUnreadable = logName;
  };
  if (!IsLogName(logName)) {
    unreadable();
    return true;
  }
  const FileHandle log =
      FileHandle::openData(ProgramDir + logName, O_RDONLY, 0644, FileHandle::Links::Refuse);
  if (!log) {
    unreadable();
    return true;
  }
  TextLineReader reader(log.fd());
  bool stopped = false;
  const std::uint64_t lines = ScanMovements(reader, sink, progress, stopped);
  // The skipped lines of a log given up halfway are not added to the caller's counts.
  if (stopped) return false;
  if (lines > 0) {
    skipped.lines += lines;
    ++skipped.logs;
  }
  // A log that fails midway can appear in both counts, and the movements read before the failure
  // have already gone to the sink.
  if (reader.failed()) unreadable();
  return true;
}

bool ScanItemLogs(std::size_t count, bool* givenUp,
                  const std::function<bool(std::size_t, const ScanProgress&)>& scanLog) {
  if (givenUp) *givenUp = false;
  LongWork work("Reading the logs");
  const std::uint64_t total = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (!scanLog(i, {&work, i, total}) || !work.advance(i + 1, total)) {
      if (givenUp) *givenUp = true;
      return false;
    }
  }
  return true;
}

}  // namespace qb
