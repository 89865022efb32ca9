// A CSV file of any bytes for import and for count, and movement lines of any bytes for check and
// export: the parsers never fail on their own, every row taken is one the item and levels dialogs
// would take, every count taken names one item once, and what the CSV writer writes reads back
// field for field.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "logs/movement_line.h"
#include "tool/count_rows.h"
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
    const qb::ItemLevels& l = item.levels;
    FUZZ_CHECK(!l.minimum || !l.orderUpTo || *l.orderUpTo >= *l.minimum);
    FUZZ_CHECK(l.whereKept.size() <= qb::WhereKeptChars);
  }

  // The same bytes as counts of a register of three items, two of one description.
  qb::ItemsByName register3;
  register3.add(1, "AAAAAAA1.LOG", "Pens");
  register3.add(2, "AAAAAAA2.LOG", "Paper");
  register3.add(3, "AAAAAAA3.LOG", "Paper");
  std::vector<qb::CountRow> counts;
  qb::CheckCountRows(bytes, "counted", register3, counts, refusals);
  std::set<std::uint16_t> counted;
  for (const qb::CountRow& row : counts) {
    FUZZ_CHECK(row.number >= 1 && row.number <= 3);
    FUZZ_CHECK(counted.insert(row.number).second);
    FUZZ_CHECK(row.logName == register3.logName(row.number));
    FUZZ_CHECK(row.remark.size() <= qb::RowRemarkChars);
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
