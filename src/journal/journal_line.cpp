/*
 * Turns journal entries into tab-separated lines and back, and makes the time and desk texts that
 * go into them. Formatting blanks out separators inside a field, so that parsing can split at
 * every tab without any escaping. Both directions go by position, so the column order must stay
 * the same in the header line, the formatter and the parser. Columns past the ninth travel through
 * `more` and are written out again after the remark. Line ends are left to the callers.
 */
#include "journal/journal_line.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "codepage/cp437.h"

namespace qb {

namespace {

constexpr char Tab = '\t';
constexpr std::size_t KnownColumns = 9;

// A field never breaks the line or its columns.
std::string FieldText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == '\r' || c == '\n' || c == 26) c = ' ';
  return out;
}

std::string QuantityText(const std::optional<int>& q) {
  return q ? std::to_string(*q) : std::string();
}

// Blank: nothing; a whole number in range: that number; anything else: no quantity at all.
bool ParseQuantity(std::string_view text, std::optional<int>& out) {
  if (text.empty()) {
    out.reset();
    return true;
  }
  int value = 0;
  const char* end = text.data() + text.size();
  // The number must take up the whole field: "12a" stops at the "a", so `ptr` is not `end`, and a
  // leading blank or "+" is refused as well.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < -32768 || value > 32767) return false;
  out = value;
  return true;
}

}  // namespace

std::string JournalHeaderLine() {
  return "Time\tLogin\tHost\tOperation\tItem\tDescription\tBefore\tAfter\tRemark";
}

std::string IsoTime(const LocalTime& t) {
  // The sign is printed on its own, so hours and minutes come from the magnitude: -330 gives "-",
  // 5 and 30, hence -05:30.
  const int offset = std::abs(t.utcOffsetMinutes);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.date.year,
                t.date.month, t.date.day, t.hour, t.minute, t.second,
                t.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return buf;
}

std::string DeskText(std::string_view utf8) {
  return codepage::utf8ToCp437(utf8);
}

std::string FormatJournalLine(const JournalEntry& e) {
  std::string line = FieldText(e.time);
  for (const std::string& field : {e.login, e.host, e.operation, e.logName, e.description,
                                   QuantityText(e.before), QuantityText(e.after), e.remark}) {
    line += Tab;
    line += FieldText(field);
  }
  for (const std::string& field : e.more) {
    line += Tab;
    line += FieldText(field);
  }
  return line;
}

std::optional<JournalEntry> ParseJournalLine(std::string_view line) {
  std::vector<std::string_view> fields;
  // n tabs give n + 1 fields, so a line that ends in a tab still has its last, empty field, as
  // with a blank remark.
  for (std::size_t at = 0;;) {
    const std::size_t tab = line.find(Tab, at);
    fields.push_back(
        line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) break;
    at = tab + 1;
  }
  if (fields.size() < KnownColumns) return std::nullopt;
  JournalEntry e;
  e.time = fields[0];
  e.login = fields[1];
  e.host = fields[2];
  e.operation = fields[3];
  e.logName = fields[4];
  e.description = fields[5];
  e.remark = fields[8];
  if (e.time.empty() || e.operation.empty() || e.logName.empty()) return std::nullopt;
  if (!ParseQuantity(fields[6], e.before) || !ParseQuantity(fields[7], e.after))
    return std::nullopt;
  for (std::size_t i = KnownColumns; i < fields.size(); ++i) e.more.emplace_back(fields[i]);
  return e;
}

// The view points into `entry.time`, so it must not outlive the entry or a change to it.
std::string_view JournalDate(const JournalEntry& entry) {
  return std::string_view(entry.time).substr(0, 10);
}

std::string JournalWhen(const JournalEntry& entry) {
  const std::string& t = entry.time;
  // Sixteen characters reach just past the minutes, which keeps each substr below within the text.
  const bool iso = t.size() >= 16 && t[4] == '-' && t[7] == '-' && t[10] == 'T' && t[13] == ':';
  std::string when =
      iso ? t.substr(8, 2) + "/" + t.substr(5, 2) + "/" + t.substr(0, 4) + " " + t.substr(11, 5)
          : t;
  return when + ", " + entry.login + " at " + entry.host;
}

}  // namespace qb
