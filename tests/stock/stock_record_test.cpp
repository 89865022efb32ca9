/*
 * Pins the bytes of a stock record, texts with a leading length byte and a low-byte-first
 * quantity, because a shifted field would misread existing registers.
 */
#include "stock/stock_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qb {
namespace {

// Each text takes 256 bytes, so the second starts at 256, the quantity at 512 and the date at 514;
// -5 is 0xFFFB, stored FB FF.
TEST(StockRecord, FieldsSitAtTheirFileOffsets) {
  StockRecord r{};
  r.LogName.set("ABCDEFGH.LOG");
  r.Description.set("Pen");
  r.Quantity = -5;
  r.DateAdded.set("05/03/2024");
  const auto* b = reinterpret_cast<const unsigned char*>(&r);
  EXPECT_EQ(b[0], 12);
  EXPECT_EQ(std::memcmp(b + 1, "ABCDEFGH.LOG", 12), 0);
  EXPECT_EQ(b[256], 3);
  EXPECT_EQ(std::memcmp(b + 257, "Pen", 3), 0);
  EXPECT_EQ(b[512], 0xFB);
  EXPECT_EQ(b[513], 0xFF);
  EXPECT_EQ(b[514], 10);
  EXPECT_EQ(std::memcmp(b + 515, "05/03/2024", 10), 0);
}

TEST(StockRecord, QuantityIsLittleEndian) {
  const struct {
    std::int16_t value;
    unsigned char lo, hi;
  } cases[] = {
      {-5, 0xFB, 0xFF}, {300, 0x2C, 0x01}, {0, 0, 0}, {-32768, 0x00, 0x80}, {32767, 0xFF, 0x7F}};
  for (const auto& c : cases) {
    Int16LE q;
    q = c.value;
    EXPECT_EQ(q.Bytes[0], c.lo) << c.value;
    EXPECT_EQ(q.Bytes[1], c.hi) << c.value;
    EXPECT_EQ(q.get(), c.value);
  }
}

// "Pen" overwrites three characters of "Stapler" and leaves "pler" behind the length.
TEST(Text255, SetKeepsBytesBehindTheLength) {
  Text255 t;
  t.set("Stapler");
  t.set("Pen");
  EXPECT_EQ(t.get(), "Pen");
  EXPECT_EQ(t.Length, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.Chars), 7), "Penpler");
}

TEST(Text255, LengthByteAloneDecides) {
  Text255 t;
  std::memset(t.Chars, 'x', sizeof t.Chars);
  t.Length = 0;
  EXPECT_EQ(t.get(), "");
  t.Length = 255;
  EXPECT_EQ(t.get(), std::string(255, 'x'));
  // A text of 300 characters is cut to the 255 that the length byte can express.
  t.set(std::string(300, 'y'));
  EXPECT_EQ(t.Length, 255);
}

}  // namespace
}  // namespace qb
