#pragma once
// Comma-separated values as RFC 4180 has them: fields separated by commas, records by line
// ends, a field in double quotes when it holds a comma, a quote or a line end, a quote inside
// one written twice.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// Appends `field` to `out`, in quotes when it needs them. The caller puts the commas between
// fields and CsvLineEnd after the last one.
void AppendCsvField(std::string& out, std::string_view field);
inline constexpr std::string_view CsvLineEnd = "\r\n";

// The longest field read: the register's longest text (255 characters) in UTF-8, where a code
// page 437 character takes at most 3 bytes. A longer field fits no column, so the reader stops
// at it instead of gathering it, and a file of one endless field cannot fill the memory.
inline constexpr std::size_t MaxCsvFieldBytes = std::size_t{255} * 3;
// The most fields a record may have: far more than any list of items has columns, and a record
// that passes it (a line of commas) is not gathered either.
inline constexpr std::size_t MaxCsvFields = 1024;

struct CsvRecord {
  std::size_t line = 0;  // the line it starts on, counted from 1
  std::vector<std::string> fields;
};

struct CsvError {
  std::size_t line = 0;
  std::string reason;
  int readError = 0;  // errno when the file could not be read (reason then says so too)
};

// Reads the records of a CSV text one at a time, from a file read in blocks or from memory, so
// that the text itself is never held whole. Takes CR LF, LF or CR as a line end (spreadsheets
// write any of them), skips a UTF-8 byte order mark at the start, and keeps line ends inside
// quoted fields as they are. An empty line is a record of one empty field; a line end at the
// very end starts no record.
class CsvStream {
 public:
  // Reads the open descriptor `fd` (not owned) through os().
  explicit CsvStream(int fd);
  // Reads `text`, which must outlive the stream.
  explicit CsvStream(std::string_view text);
  ~CsvStream();
  CsvStream(const CsvStream&) = delete;
  CsvStream& operator=(const CsvStream&) = delete;

  // Reads the next record into `record`. False at the end of the text (error.reason empty), and
  // false with `error` set for a quote inside an unquoted field, anything but a comma or a line
  // end after a closing quote, a quoted field that is never closed, a field longer than
  // MaxCsvFieldBytes, a record of more than MaxCsvFields fields, or a failed read; nothing is
  // read after an error.
  bool next(CsvRecord& record, CsvError& error);
  // The bytes read so far, for showing progress.
  std::uint64_t consumed() const { return consumed_; }

 private:
  // The next byte without taking it; -1 at the end (or after a failed read).
  int peek() {
    if (pos_ < end_) return static_cast<unsigned char>(buf_[pos_]);
    return fill() ? static_cast<unsigned char>(buf_[pos_]) : -1;
  }
  void take() { ++pos_; }
  bool fill();
  bool field(std::string& out, CsvError& error);
  bool quoted(std::string& out, CsvError& error);
  bool plain(std::string& out, CsvError& error);
  bool append(std::string& out, char c, CsvError& error);
  void lineEnd();

  int fd_ = -1;  // -1 when reading from memory, or once the file's end is met
  std::unique_ptr<char[]> block_;
  const char* buf_ = nullptr;  // the block, or the whole text in memory
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t consumed_ = 0;
  std::size_t line_ = 1;
  int readError_ = 0;
  bool started_ = false;  // the byte order mark has been looked for
  bool failed_ = false;
};

// Splits a whole `text` into records by the rules of CsvStream; false with `error` set as
// CsvStream::next sets it.
bool ParseCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error);

}  // namespace qb
