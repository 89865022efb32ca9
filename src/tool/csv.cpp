#include "tool/csv.h"

#include <cerrno>
#include <cstring>

#include "sys/file_io.h"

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

constexpr std::size_t BlockBytes = std::size_t{64} << 10;

}  // namespace

CsvStream::CsvStream(int fd) : fd_(fd), block_(new char[BlockBytes]), buf_(block_.get()) {}

CsvStream::CsvStream(std::string_view text)
    : buf_(text.data()), end_(text.size()), consumed_(text.size()) {}

CsvStream::~CsvStream() = default;

// Keeps what is not taken yet at the start of the block and reads more behind it. False at the
// end of the file or when the read fails (readError_).
bool CsvStream::fill() {
  if (fd_ < 0 || failed_) return false;
  const std::size_t kept = end_ - pos_;
  if (kept > 0 && pos_ > 0) std::memmove(block_.get(), block_.get() + pos_, kept);
  pos_ = 0;
  end_ = kept;
  const ssize_t got = ReadFully(fd_, block_.get() + kept, BlockBytes - kept);
  if (got < 0) {
    readError_ = errno;
    failed_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  consumed_ += static_cast<std::uint64_t>(got);
  if (got == 0) fd_ = -1;  // the end: nothing more to read
  return end_ > pos_;
}

void CsvStream::lineEnd() {
  const int c = peek();
  if (c == '\r') {
    take();
    if (peek() == '\n') take();
  } else if (c == '\n') {
    take();
  } else {
    return;
  }
  ++line_;
}

bool CsvStream::append(std::string& out, char c, CsvError& error) {
  if (out.size() >= MaxCsvFieldBytes) {
    error = {line_, "a field is longer than " + std::to_string(MaxCsvFieldBytes) +
                        " bytes, more than any column can hold"};
    return false;
  }
  out += c;
  return true;
}

// A field in quotes, from its opening quote on; a quote written twice is one quote, and line
// ends inside are part of the field.
bool CsvStream::quoted(std::string& out, CsvError& error) {
  const std::size_t opened = line_;
  take();
  for (;;) {
    const int c = peek();
    if (c < 0) {
      error = {opened, "a quoted field is not closed"};
      return false;
    }
    take();
    if (c == '"') {
      if (peek() != '"') break;
      take();
    } else if (c == '\n' || (c == '\r' && peek() != '\n')) {
      ++line_;
    }
    if (!append(out, static_cast<char>(c), error)) return false;
  }
  const int after = peek();
  if (after >= 0 && after != ',' && after != '\r' && after != '\n') {
    error = {line_, "text after the closing quote of a field"};
    return false;
  }
  return true;
}

// A field without quotes, up to a comma or a line end.
bool CsvStream::plain(std::string& out, CsvError& error) {
  for (;;) {
    const int c = peek();
    if (c < 0 || c == ',' || c == '\r' || c == '\n') return true;
    if (c == '"') {
      error = {line_, "a quote inside a field that does not begin with one"};
      return false;
    }
    take();
    if (!append(out, static_cast<char>(c), error)) return false;
  }
}

bool CsvStream::field(std::string& out, CsvError& error) {
  return peek() == '"' ? quoted(out, error) : plain(out, error);
}

bool CsvStream::next(CsvRecord& record, CsvError& error) {
  error = {};
  record.fields.clear();
  if (failed_ && readError_ == 0) return false;  // after an error of the text, nothing more
  if (!started_) {
    started_ = true;
    // The byte order mark is looked for whole, even when the first read brought less.
    while (end_ - pos_ < 3 && fill()) {
    }
    if (end_ - pos_ >= 3 && std::string_view(buf_ + pos_, 3) == "\xEF\xBB\xBF") pos_ += 3;
  }
  bool read = false;
  if (peek() >= 0) {
    record.line = line_;
    read = true;
    for (;;) {
      std::string f;
      if (record.fields.size() == MaxCsvFields) {
        error = {line_, "a record has more than " + std::to_string(MaxCsvFields) + " fields"};
        read = false;
        break;
      }
      if (!field(f, error)) {
        read = false;
        break;
      }
      record.fields.push_back(std::move(f));
      if (peek() != ',') break;
      take();
    }
    if (read) lineEnd();
  }
  if (readError_ != 0) {
    error = {line_, std::string("could not be read: ") + std::strerror(readError_), readError_};
    read = false;
  }
  if (!read) failed_ = true;
  return read;
}

bool ParseCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error) {
  records.clear();
  CsvStream stream(text);
  CsvRecord record;
  while (stream.next(record, error)) records.push_back(std::move(record));
  return error.reason.empty();
}

}  // namespace qb
