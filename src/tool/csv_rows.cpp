/*
 * Reads the header, then the rows, from one CsvStream, which must outlive this object. The header
 * has to be read first, since its field count is what later rows are measured against.
 */
#include "tool/csv_rows.h"

#include "booking/booking_service.h"
#include "tool/csv.h"

namespace qb {

bool CsvRows::header(CsvRecord& record, std::string_view columns, ImportRefusal& refusal) {
  CsvError error;
  if (!csv_.next(record, error)) {
    refusal = {0, error.reason.empty()
                      ? "no header row (" + std::string(columns) + ")"
                      : "line " + std::to_string(error.line) + ": " + error.reason};
    return false;
  }
  headerFields_ = record.fields.size();
  return true;
}

CsvRows::Next CsvRows::next(CsvRecord& record, std::string_view tooMany, ImportRefusal& refusal) {
  CsvError error;
  for (;;) {
    if (!csv_.next(record, error)) {
      if (error.reason.empty()) return Next::End;
      refusal = {0, "line " + std::to_string(error.line) + ": " + error.reason};
      return Next::Stop;
    }
    // Counted before the empty-line test, so refusals name the record's place in the file: with an
    // empty line after the header, the first row is 3.
    ++row_;
    if (record.fields.size() != 1 || !record.fields.front().empty()) break;  // not an empty line
  }
  // Only rows with content count towards the limit; the first one past it ends the reading.
  if (++rows_ > MaxItems) {
    refusal = {row_, "more than " + std::to_string(MaxItems) + " rows, " + std::string(tooMany)};
    return Next::Stop;
  }
  return Next::Row;
}

bool CsvRows::sameFields(const std::vector<std::string>& fields, std::string& reason) const {
  if (fields.size() == headerFields_) return true;
  reason = "it has " + std::to_string(fields.size()) + " fields, the header " +
           std::to_string(headerFields_);
  return false;
}

}  // namespace qb
