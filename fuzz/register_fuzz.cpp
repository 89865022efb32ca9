// A register file of any bytes, read as the program reads it: the start-up open (with its
// repair of an interrupted removal), the item list, and ReadRecord of listed and unlisted
// numbers. Every listed line names a record that ReadRecord can read, and nothing is written
// except by the repair, which only ever drops the file's last whole record.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "stock/item_list.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"
#include "support/recording_reporter.h"
#include "sys/reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qb::RecordingReporter* messages = new qb::RecordingReporter;
  messages->messages.clear();
  qb::ProgramDir = fuzz::ScratchDir();
  const std::string path = qb::ProgramDir + std::string(qb::StockFileName);
  const std::string input(reinterpret_cast<const char*>(data), size);
  qb::test::WriteBytes(path, input);

  FUZZ_CHECK(qb::StockFile.openOrCreate(path));
  const std::uint64_t records = *qb::StockFile.recordCount();
  const std::uint64_t inputRecords = size / qb::RecordSize;
  FUZZ_CHECK(records == inputRecords || records + 1 == inputRecords);

  const auto list = qb::BuildItemList();
  if (list) {
    FUZZ_CHECK(list->size() <= records - 1);
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::uint16_t n = qb::ItemNumberOfLine((*list)[i]);
      FUZZ_CHECK(n >= 1 && n < records);
      FUZZ_CHECK(qb::ReadRecord(n));
      FUZZ_CHECK(std::memcmp(&qb::WorkRecord, data + n * qb::RecordSize, qb::RecordSize) == 0);
      FUZZ_CHECK((*list)[i] ==
                 qb::ItemListLine(qb::WorkRecord.Description.view(), qb::WorkRecord.Quantity, n));
      if (i > 0) FUZZ_CHECK((*list)[i - 1] < (*list)[i]);  // sorted, no line twice
    }
  }
  // Record 0 and numbers past the end are never read.
  const std::size_t before = messages->messages.size();
  FUZZ_CHECK(!qb::ReadRecord(0));
  FUZZ_CHECK(!qb::ReadRecord(static_cast<std::uint16_t>(records < 65535 ? records : 65535)) ||
             records > 65535);
  FUZZ_CHECK(messages->messages.size() >= before + 1);
  qb::StockFile.close();
  return 0;
}
