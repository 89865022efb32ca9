#include "tool/csv.h"

#include <algorithm>

namespace qb {

void AppendCsvField(std::string& out, std::string_view field) {
  bool quote = false;
  for (const char c : field) quote |= c == ',' || c == '"' || c == '\r' || c == '\n';
  if (!quote) {
    out += field;
    return;
  }
  out += '"';
  for (std::size_t start = 0;;) {
    const std::size_t q = field.find('"', start);
    out += field.substr(start, q == std::string_view::npos ? q : q - start);
    if (q == std::string_view::npos) break;
    out += "\"\"";
    start = q + 1;
  }
  out += '"';
}

namespace {

// Reads records from the text one field at a time, counting lines as it goes.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}

  bool atEnd() const { return i_ >= text_.size(); }
  std::size_t line() const { return line_; }

  // Reads the record that starts here, with the line end after it.
  bool record(CsvRecord& out, CsvError& error) {
    out.line = line_;
    for (;;) {
      std::string field;
      if (!(peek('"') ? quoted(field, error) : plain(field, error))) return false;
      out.fields.push_back(std::move(field));
      if (!peek(',')) break;
      ++i_;
    }
    lineEnd();
    return true;
  }

 private:
  bool peek(char c) const { return i_ < text_.size() && text_[i_] == c; }
  bool atLineEnd() const { return peek('\r') || peek('\n'); }

  // Consumes CR LF, LF or CR.
  void lineEnd() {
    if (peek('\r')) {
      ++i_;
      if (peek('\n')) ++i_;
    } else if (peek('\n')) {
      ++i_;
    } else {
      return;
    }
    ++line_;
  }

  // A field in quotes, from its opening quote on; a quote written twice is one quote, and line
  // ends inside are part of the field.
  bool quoted(std::string& field, CsvError& error) {
    const std::size_t opened = line_;
    ++i_;
    for (;;) {
      if (atEnd()) {
        error = {opened, "a quoted field is not closed"};
        return false;
      }
      const char c = text_[i_++];
      if (c == '"') {
        if (!peek('"')) break;
        ++i_;
      } else if (c == '\n' || (c == '\r' && !peek('\n'))) {
        ++line_;
      }
      field += c;
    }
    if (!atEnd() && !peek(',') && !atLineEnd()) {
      error = {line_, "text after the closing quote of a field"};
      return false;
    }
    return true;
  }

  // A field without quotes, up to a comma or a line end.
  bool plain(std::string& field, CsvError& error) {
    const std::size_t stop = std::min(text_.find_first_of(",\r\n\"", i_), text_.size());
    if (stop < text_.size() && text_[stop] == '"') {
      error = {line_, "a quote inside a field that does not begin with one"};
      return false;
    }
    field.assign(text_.substr(i_, stop - i_));
    i_ = stop;
    return true;
  }

  std::string_view text_;
  std::size_t i_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

bool ParseCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  records.clear();
  CsvReader reader(text);
  while (!reader.atEnd()) {
    CsvRecord record;
    if (!reader.record(record, error)) return false;
    records.push_back(std::move(record));
  }
  return true;
}

}  // namespace qb
