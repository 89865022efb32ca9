// The register records of the tests: built from the record type, so every field lands where the
// program reads it.

#include "support/record_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qb::test {
namespace {

TEST(RecordBuilder, FieldsStandAtTheirOffsetsAndTheQuantityHasBothBytes) {
  const std::string bytes = RecordBytes(MakeRecord("AAAAAAA1.LOG", "Pencil", -300));
  ASSERT_EQ(bytes.size(), RecordSize);
  EXPECT_EQ(bytes.substr(0, 13),
            "\x0C"
            "AAAAAAA1.LOG");
  EXPECT_EQ(bytes.substr(256, 7), "\x06Pencil");
  EXPECT_EQ(bytes.substr(512, 2), "\xD4\xFE");  // -300, little-endian
  EXPECT_EQ(bytes.substr(514, 11),
            "\x0A"
            "05/03/2024");
}

TEST(RecordBuilder, RegisterBytesAndRecordAtAgree) {
  const std::string reg =
      RegisterBytes({MakeRecord("A.LOG", "One", 1), MakeRecord("B.LOG", "Two", 1000)}, "tail");
  EXPECT_EQ(reg.size(), 3 * RecordSize + 4);
  EXPECT_EQ(reg.substr(0, RecordSize), std::string(RecordSize, '\0'));
  EXPECT_EQ(RecordAt(reg, 2).Description.get(), "Two");
  EXPECT_EQ(RecordAt(reg, 2).Quantity, 1000);
  EXPECT_THROW(RecordAt(reg, 3), std::out_of_range);  // the tail is no whole record
}

}  // namespace
}  // namespace qb::test
