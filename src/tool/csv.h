#pragma once
// Comma-separated values as RFC 4180 has them: fields separated by commas, records by line
// ends, a field in double quotes when it holds a comma, a quote or a line end, a quote inside
// one written twice.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// Appends `field` to `out`, in quotes when it needs them. The caller puts the commas between
// fields and CsvLineEnd after the last one.
void AppendCsvField(std::string& out, std::string_view field);
inline constexpr std::string_view CsvLineEnd = "\r\n";

struct CsvRecord {
  std::size_t line = 0;  // the line it starts on, counted from 1
  std::vector<std::string> fields;
};

struct CsvError {
  std::size_t line = 0;
  std::string reason;
};

// Splits `text` into records. Takes CR LF, LF or CR as a line end (spreadsheets write any of
// them), skips a UTF-8 byte order mark at the start, and keeps line ends inside quoted fields as
// they are. An empty line is a record of one empty field; a line end at the very end starts no
// record. False, with `error` set, for a quote inside an unquoted field, anything but a comma or
// a line end after a closing quote, or a quoted field that is never closed.
bool ParseCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error);

}  // namespace qb
