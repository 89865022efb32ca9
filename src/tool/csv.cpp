#include "tool/csv.h"

namespace qb {

void AppendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

bool ParseCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  records.clear();
  std::size_t line = 1;
  std::size_t i = 0;
  // Consumes the line end at i (CR LF, LF or CR), if there is one.
  auto lineEnd = [&]() {
    if (i >= text.size()) return false;
    if (text[i] == '\r') {
      i += (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    } else if (text[i] == '\n') {
      ++i;
    } else {
      return false;
    }
    ++line;
    return true;
  };
  while (i < text.size()) {
    CsvRecord record;
    record.line = line;
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        const std::size_t opened = line;
        ++i;
        for (;;) {
          if (i >= text.size()) {
            error = {opened, "a quoted field is not closed"};
            return false;
          }
          const char c = text[i++];
          if (c == '"') {
            if (i < text.size() && text[i] == '"') {
              field += '"';
              ++i;
              continue;
            }
            break;
          }
          // A line end inside the quotes is part of the field.
          if (c == '\n' || (c == '\r' && (i >= text.size() || text[i] != '\n'))) ++line;
          field += c;
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          error = {line, "text after the closing quote of a field"};
          return false;
        }
      } else {
        const std::size_t end = text.find_first_of(",\r\n\"", i);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop < text.size() && text[stop] == '"') {
          error = {line, "a quote inside a field that does not begin with one"};
          return false;
        }
        field.assign(text.substr(i, stop - i));
        i = stop;
      }
      record.fields.push_back(std::move(field));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    records.push_back(std::move(record));
    lineEnd();
  }
  return true;
}

}  // namespace qb
