// A CSV file of any bytes for import, and movement lines of any bytes for check and export:
// the parsers never fail on their own, every row taken is one the item dialog would take, and
// what the CSV writer writes reads back field for field.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "logs/movement_line.h"
#include "tool/csv.h"
#include "tool/import_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::vector<qb::ImportItem> items;
  std::vector<qb::ImportRefusal> refusals;
  qb::ReadImportRows(bytes, items, refusals);
  for (const qb::ImportItem& item : items) {
    FUZZ_CHECK(item.description.size() <= 80);
    for (char c : item.description) FUZZ_CHECK(static_cast<unsigned char>(c) >= 32);
    FUZZ_CHECK(item.row >= 2);
  }

  // The records the input holds, written out again, read back as they were.
  std::vector<qb::CsvRecord> records;
  qb::CsvError error;
  if (qb::ParseCsv(bytes, records, error)) {
    std::string written;
    for (const qb::CsvRecord& r : records) {
      for (std::size_t i = 0; i < r.fields.size(); ++i) {
        if (i > 0) written += ',';
        qb::AppendCsvField(written, r.fields[i]);
      }
      written += qb::CsvLineEnd;
    }
    std::vector<qb::CsvRecord> again;
    FUZZ_CHECK(qb::ParseCsv(written, again, error));
    // Except where the first field itself begins with a byte order mark (the input began with
    // two), which the reader would pass over as the file's own.
    if (records.empty() || records[0].fields[0].substr(0, 3) != "\xEF\xBB\xBF") {
      FUZZ_CHECK(again.size() == records.size());
      for (std::size_t i = 0; i < again.size(); ++i)
        FUZZ_CHECK(again[i].fields == records[i].fields);
    }
  }

  // Each line of the input as a movement line: its parts lie inside it.
  std::size_t at = 0;
  while (at <= bytes.size()) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    const std::string_view line = bytes.substr(at, end - at);
    if (const auto m = qb::ParseMovementLine(line)) {
      FUZZ_CHECK(m->date.size() == 10);
      FUZZ_CHECK(m->in.has_value() != m->out.has_value());
      FUZZ_CHECK(m->remark.size() + 50 <= line.size());
    }
    at = end + 1;
  }
  return 0;
}
