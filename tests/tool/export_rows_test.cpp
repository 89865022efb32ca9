// The rows of export: CSV records and JSON objects of items and movements, UTF-8 from code
// page 437, dates also in ISO 8601.

#include "tool/export_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "codepage/cp437.h"
#include "support/record_builder.h"
#include "tool/csv.h"

namespace qb {
namespace {

TEST(ExportRowsTest, IsoDates) {
  struct Case {
    std::string stored, iso;
  } cases[] = {
      {"05/03/2024", "2024-03-05"},
      {"31/12/1999", "1999-12-31"},
      {"", ""},
      {"5/3/2024", ""},
      {"00/03/2024", ""},
      {"05/13/2024", ""},
      {"05-03-2024", ""},
      {"05/03/20a4", ""},
      {"05/03/2024 ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IsoDate(c.stored), c.iso) << c.stored;
}

TEST(ExportRowsTest, AnItemAsACsvRecord) {
  std::string out;
  AppendItemCsv(out, 7, test::MakeRecord("AAAAAAAA.LOG", "Pencils HB", 10, "05/03/2024"));
  AppendItemCsv(out, 8, test::MakeRecord("BBBBBBBB.LOG", "Paper, A4 \"white\"", -3, "bad"));
  AppendItemCsv(out, 9, test::MakeRecord("CCCCCCCC.LOG", "Caf\x82 \xAB\r\n", 0));
  EXPECT_EQ(out,
            "7,Pencils HB,10,05/03/2024,2024-03-05,AAAAAAAA.LOG,,,,\r\n"
            "8,\"Paper, A4 \"\"white\"\"\",-3,bad,,BBBBBBBB.LOG,,,,\r\n"
            // CR and LF in a description are shown as their PC glyphs, never as line ends.
            "9,Café ½♪◙,0,05/03/2024,2024-03-05,CCCCCCCC.LOG,,,,\r\n");
}

TEST(ExportRowsTest, LevelsAndTheLastCountStandBesideTheRecord) {
  // A level not given is blank (null), never 0; so is a last count that never was.
  struct Case {
    ItemLevels levels;
    std::string lastCounted, csvTail, jsonTail;
  } cases[] = {
      {{3, 12, "Shelf B, top"},
       "2026-12-25T13:05:09+01:00",
       "3,12,\"Shelf B, top\",2026-12-25T13:05:09+01:00",
       R"("minimum":3,"order_up_to":12,"where_kept":"Shelf B, top",)"
       R"("last_counted":"2026-12-25T13:05:09+01:00")"},
      {{0, std::nullopt, ""},
       "",
       "0,,,",
       R"("minimum":0,"order_up_to":null,"where_kept":null,"last_counted":null)"},
      {{std::nullopt, -32768, "R\x82serve"},
       "",
       ",-32768,Réserve,",
       R"("minimum":null,"order_up_to":-32768,"where_kept":"Réserve","last_counted":null)"},
  };
  const StockRecord r = test::MakeRecord("AAAAAAAA.LOG", "Pens", 4, "05/03/2024");
  for (const Case& c : cases) {
    const ItemBeside beside{&c.levels, c.lastCounted};
    std::string out;
    AppendItemCsv(out, 2, r, beside);
    EXPECT_EQ(out, "2,Pens,4,05/03/2024,2024-03-05,AAAAAAAA.LOG," + c.csvTail + "\r\n");
    EXPECT_EQ(ItemJson(2, r, beside).dump(),
              R"({"item":2,"description":"Pens","quantity":4,"date_added":"05/03/2024",)"
              R"("date_added_iso":"2024-03-05","log_name":"AAAAAAAA.LOG",)" +
                  c.jsonTail + "}");
  }
}

TEST(ExportRowsTest, EveryByteAnywhereInALongTextIsConvertedAndQuotedAlike) {
  // The plain-text look goes eight bytes at a time: every byte in every place of a word, and
  // in the tail behind the last whole word, gives what the plain conversion gives.
  for (int b = 0; b < 256; ++b) {
    for (std::size_t at : {0, 3, 7, 8, 12, 15, 16, 19, 20}) {
      std::string text(21, 'x');
      text[at] = static_cast<char>(b);
      std::string expected = "1,";
      AppendCsvField(expected, codepage::cp437ToUtf8(text));
      expected += ",0,05/03/2024,2024-03-05,AAAAAAAA.LOG,,,,\r\n";
      std::string out;
      AppendItemCsv(out, 1, test::MakeRecord("AAAAAAAA.LOG", text, 0));
      ASSERT_EQ(out, expected) << "byte " << b << " at " << at;
    }
  }
}

TEST(ExportRowsTest, AMovementAsACsvRecord) {
  const StockRecord r = test::MakeRecord("AAAAAAAA.LOG", "Pens, blue", 4);
  const std::string description = DescriptionCsvField(r);
  EXPECT_EQ(description, "\"Pens, blue\"");
  std::string out;
  AppendMovementCsv(out, 3, description, {"06/03/2024", "Sent out", std::nullopt, 2, -1});
  AppendMovementCsv(out, 3, description, {"07/03/2024", "", 5, std::nullopt, 4});
  EXPECT_EQ(out,
            "3,\"Pens, blue\",06/03/2024,2024-03-06,Sent out,,2,-1\r\n"
            "3,\"Pens, blue\",07/03/2024,2024-03-07,,5,,4\r\n");
}

TEST(ExportRowsTest, JsonObjectsKeepTheirFieldsInOrder) {
  const StockRecord r = test::MakeRecord("AAAAAAAA.LOG", "Caf\x82 \"x\"", -3, "bad date");
  EXPECT_EQ(ItemJson(1, r).dump(),
            "{\"item\":1,\"description\":\"Café \\\"x\\\"\",\"quantity\":-3,"
            "\"date_added\":\"bad date\",\"date_added_iso\":null,\"log_name\":\"AAAAAAAA.LOG\","
            "\"minimum\":null,\"order_up_to\":null,\"where_kept\":null,\"last_counted\":null}");
  EXPECT_EQ(MovementJson(2, "Pens", {"06/03/2024", "R\x82", std::nullopt, 2, -1}).dump(),
            "{\"item\":2,\"description\":\"Pens\",\"date\":\"06/03/2024\","
            "\"date_iso\":\"2024-03-06\",\"remark\":\"Ré\",\"in\":null,\"out\":2,\"balance\":-1}");
}

}  // namespace
}  // namespace qb
