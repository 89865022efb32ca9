#pragma once
// The records of a CSV file that a command reads as rows of items (import, count): its header
// row, then the rows after it, empty lines passed over, at most as many as the register can hold.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

class CsvStream;
struct CsvRecord;

// Why a row, or the file (row 0), cannot be taken.
struct ImportRefusal {
  std::size_t row = 0;
  std::string reason;
};

class CsvRows {
 public:
  explicit CsvRows(CsvStream& csv) : csv_(csv) {}

  // Reads the header row into `record`. False with `refusal` set when there is none: "no header
  // row (<columns>)" for an empty file, "line N: <why>" for text that is not CSV or a failed read.
  bool header(CsvRecord& record, std::string_view columns, ImportRefusal& refusal);

  enum class Next {
    Row,  // `record` holds the next row, row() its record of the file
    End,  // no more rows
    // `refusal` says why the file cannot be read on: text that is not CSV, a failed read, or a
    // row past the register's last item ("more than 65535 rows, <tooMany>").
    Stop,
  };
  Next next(CsvRecord& record, std::string_view tooMany, ImportRefusal& refusal);

  // The record of the file last read (the header row is 1).
  std::size_t row() const { return row_; }

  // False with `reason` set ("it has 3 fields, the header 4") when a row has another number of
  // fields than the header row.
  bool sameFields(const std::vector<std::string>& fields, std::string& reason) const;

 private:
  CsvStream& csv_;
  std::size_t headerFields_ = 0;
  std::size_t row_ = 1;
  std::size_t rows_ = 0;  // the rows read after the header, empty lines not counted
};

}  // namespace qb
