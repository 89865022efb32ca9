/*
 * Streams the journal to the output: ReadJournal hands over one entry at a time, Passes tests it
 * against the filter, and WriteLine appends it to the output's buffer. Complaints about damaged
 * lines wait until the read is over, so they follow the entries and go through the reporter, apart
 * from the printed data.
 */
#include "tool/journal_command.h"

#include <cerrno>
#include <cstring>

#include "codepage/cp437.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {

namespace {

bool Passes(const JournalEntry& e, const JournalFilter& f) {
  if (!f.item.empty() && e.logName != f.item) return false;
  // Dates compare as text, which matches calendar order only because month and day keep their
  // leading zero: "09" sorts before "10", while "9" would not.
  const std::string_view date = JournalDate(e);
  if (!f.from.empty() && date < f.from) return false;
  return f.to.empty() || date <= f.to;
}

// A line of the file's form, each field converted on its own, so that the tabs stay tabs.
void WriteLine(const JournalEntry& e, Output& out) {
  std::string& b = out.buffer();
  // An absent count becomes an empty field, so the columns after it keep their places.
  const std::string before = e.before ? std::to_string(*e.before) : std::string();
  const std::string after = e.after ? std::to_string(*e.after) : std::string();
  bool first = true;
  for (const std::string* field : {&e.time, &e.login, &e.host, &e.operation, &e.logName,
                                   &e.description, &before, &after, &e.remark}) {
    if (!first) b += '\t';
    first = false;
    codepage::appendCp437AsUtf8(b, *field);
  }
  for (const std::string& field : e.more) {
    b += '\t';
    codepage::appendCp437AsUtf8(b, field);
  }
  b += '\n';
  out.wrote();
}

}  // namespace

int JournalCommand(const JournalFilter& filter, Output& out) {
  const std::string path = JournalPath();
  out.write(JournalHeaderLine() + "\n");
  errno = 0;
  const JournalReadStatus status = ReadJournal(path, [&](const JournalEntry& e) {
    if (Passes(e, filter)) WriteLine(e, out);
  });
  if (!status.readable) {
    // Copied first, since building the message may itself change errno.
    const int error = errno;
    reporter().error("Cannot read " + MessagePath(path) + ": " + std::strerror(error));
    return ExitCannot;
  }
  for (const std::size_t line : status.damaged)
    reporter().error(MessagePath(path) + ", line " + std::to_string(line) +
                     ": not a journal line, skipped");
  return ExitDone;
}

}  // namespace qb
