// The rows of an import: found by their header, checked as the item dialog checks what is typed,
// every bad row named with its number and reason.

#include "tool/import_rows.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "sys/file_handle.h"
#include "tool/csv.h"

namespace qb {
namespace {

using test::TempFolder;

// Feeds CSV texts to the import reader and compares the items and refusals that come back.
// ReadRows turns one text into a Read, and Refusals flattens its refusals into strings, so that a
// whole list is compared at once, order included. Row numbers count the header as row 1; row 0
// marks a refusal tied to no row, such as a missing header or broken CSV, where the reason itself
// may name the line. One test skips these helpers and drives ImportRowReader over a real file, to
// see how much of it was read.
struct Read {
  std::vector<ImportItem> items;
  std::vector<ImportRefusal> refusals;
};

Read ReadRows(const std::string& text) {
  Read r;
  ReadImportRows(text, r.items, r.refusals);
  return r;
}

std::vector<std::string> Refusals(const Read& r) {
  std::vector<std::string> out;
  for (const ImportRefusal& f : r.refusals) out.push_back(std::to_string(f.row) + ": " + f.reason);
  return out;
}

TEST(ImportRowsTest, TakesTheColumnsByTheirNamesInAnyOrderAndCase) {
  // The text opens with the UTF-8 byte order mark, and its header has blanks round a name, mixed
  // case and an extra column. None of this may hide the two columns needed.
  const Read r = ReadRows(
      "\xEF\xBB\xBF Quantity ,Notes,DESCRIPTION\r\n"
      "10,ignored,Pencils HB\r\n"
      "\r\n"
      "-3,,\"Paper, A4 \"\"white\"\"\"\r\n"
      "$1F,,Caf\xC3\xA9 \xC2\xBD \xE2\x96\x91\r\n");
  EXPECT_EQ(Refusals(r), std::vector<std::string>{});
  ASSERT_EQ(r.items.size(), 3u);
  EXPECT_EQ(r.items[0].row, 2u);
  EXPECT_EQ(r.items[0].description, "Pencils HB");
  EXPECT_EQ(r.items[0].quantity, 10);
  EXPECT_EQ(r.items[1].row, 4u) << "the empty line is row 3";
  EXPECT_EQ(r.items[1].description, "Paper, A4 \"white\"");
  EXPECT_EQ(r.items[1].quantity, -3);
  // Code page 437: é 130, ½ 171, ░ 176; "$1F" converts as the dialog converts it.
  EXPECT_EQ(r.items[2].description, "Caf\x82 \xAB \xB0");
  // $ marks hexadecimal: 1F is 1 * 16 + 15 = 31.
  EXPECT_EQ(r.items[2].quantity, 31);
}

TEST(ImportRowsTest, TakesTheRowsOfAnExport) {
  const Read r = ReadRows(
      "item,description,quantity,date_added,date_added_iso,log_name\r\n"
      "1,Pencils HB,10,05/03/2024,2024-03-05,AAAAAAAA.LOG\r\n");
  ASSERT_EQ(r.items.size(), 1u);
  EXPECT_EQ(r.items[0].description, "Pencils HB");
  EXPECT_EQ(r.items[0].quantity, 10);
}

TEST(ImportRowsTest, NamesEveryBadRowWithItsReason) {
  // With the header as row 1, Good is row 2 and the first refusal row 3. The last two rows lie on
  // either side of the description's limit: 81 characters are refused as row 12, 80 are taken as
  // row 13.
  const Read r = ReadRows(
      "description,quantity\n"
      "Good,1\n"
      "No quantity,\n"
      "Words,ten\n"
      "Too large a number,40000\n"
      "Bad hex,$FG\n"
      "Trailing blank,12 \n"
      "Three,fields,here\n"
      "Caf\xE9,1\n"
      "Tab\there,1\n"
      "Euro \xE2\x82\xAC,1\n" +
      std::string(81, 'x') + ",1\n" + std::string(80, 'y') + ",2\n");
  // A quantity that cannot be read as a number is quoted in the reason, while 40000, a number out
  // of range, stands bare. The blank in "12 " is not trimmed, unlike the blanks round the levels
  // in a later test.
  EXPECT_EQ(Refusals(r), (std::vector<std::string>{
                             "3: the quantity \"\" is not a number",
                             "4: the quantity \"ten\" is not a number",
                             "5: the quantity 40000 lies outside -32768 to 32767",
                             "6: the quantity \"$FG\" is not a number",
                             "7: the quantity \"12 \" is not a number",
                             "8: it has 3 fields, the header 2",
                             "9: the description is not UTF-8 text",
                             "10: the description holds the control character U+0009",
                             "11: the description holds \"\xE2\x82\xAC\" (U+20AC), which code "
                             "page 437 cannot store",
                             "12: the description has 81 characters, more than 80",
                         }));
  // The good rows are still read, so that the caller can tell how many there were.
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_EQ(r.items[1].description, std::string(80, 'y'));
}

TEST(ImportRowsTest, TakesLevelsAsTheLevelsDialogTakesThem) {
  // Under the header of an export: minimum, order up to, where kept (blank: not given).
  struct Case {
    // Spliced into the middle of a row, so it must hold exactly two commas outside quotes, or the
    // row would no longer have the header's eight fields.
    std::string fields;  // minimum,order_up_to,where_kept
    // Not given and zero differ: "0,," must yield a minimum of 0, while the blank minimum in
    // ",-32768," must stay nullopt. Blanks round a number are dropped and $10 is hexadecimal, 16.
    ItemLevels levels;   // or the refusal below
    std::string refusal;
  } cases[] = {
      {",,", {}, ""},
      {"3,12,Shelf B", {3, 12, "Shelf B"}, ""},
      {"0,,", {0, std::nullopt, ""}, ""},
      {",-32768,", {std::nullopt, -32768, ""}, ""},
      {" 5 , $10 ,R\xC3\xA9serve", {5, 16, "R\x82serve"}, ""},
      {"7,7,\"Cupboard 2, left\"", {7, 7, "Cupboard 2, left"}, ""},
      {"32767,32767," + std::string(20, 'k'), {32767, 32767, std::string(20, 'k')}, ""},
      {"40000,,", {}, "2: the minimum 40000 lies outside -32768 to 32767"},
      {"low,,", {}, "2: the minimum \"low\" is not a number"},
      {",-32769,", {}, "2: the order up to -32769 lies outside -32768 to 32767"},
      {"5,4,", {}, "2: the order up to 4 is below the minimum 5"},
      {",," + std::string(21, 'k'), {}, "2: where kept has 21 characters, more than 20"},
      {",,a\tb", {}, "2: where kept holds the control character U+0009"},
  };
  for (const Case& c : cases) {
    const Read r = ReadRows(
        "item,description,quantity,log_name,Minimum,Order up to,where_kept,last_counted\n"
        "1,Pens,4,AAAAAAA1.LOG," +
        c.fields + ",2026-12-25T13:05:09+01:00\n");
    if (c.refusal.empty()) {
      EXPECT_EQ(Refusals(r), std::vector<std::string>{}) << c.fields;
      ASSERT_EQ(r.items.size(), 1u) << c.fields;
      EXPECT_EQ(r.items[0].levels, c.levels) << c.fields;
    } else {
      EXPECT_EQ(Refusals(r), std::vector<std::string>{c.refusal}) << c.fields;
      // An order up to equal to the minimum passes (7,7) and one below it is refused (5,4). A
      // refused level drops the whole item, not just the level.
      EXPECT_TRUE(r.items.empty()) << c.fields;
    }
  }
  // A file without the columns gives its items no levels.
  const Read plain = ReadRows("description,quantity\nPens,4\n");
  ASSERT_EQ(plain.items.size(), 1u);
  EXPECT_TRUE(plain.items[0].levels.empty());
}

TEST(ImportRowsTest, TakesEveryQuantityTheRegisterHolds) {
  // The item dialog takes 4 characters; a file (an export of stock that grew by In) any
  // quantity the register can hold.
  struct Case {
    std::string text;
    // Left 0 in the refused cases, where it is not compared.
    int quantity;  // or the refusal below
    std::string refusal;
  } cases[] = {
      {"19998", 19998, ""},
      {"32767", 32767, ""},
      {"-32768", -32768, ""},
      {"+00012345", 12345, ""},
      {"$7FFF", 32767, ""},
      {"-$8000", -32768, ""},
      {"32768", 0, "2: the quantity 32768 lies outside -32768 to 32767"},
      {"-32769", 0, "2: the quantity -32769 lies outside -32768 to 32767"},
      {"99999999999", 0, "2: the quantity \"99999999999\" is not a number"},
  };
  // $7FFF is 32767 and -$8000 is -32768, the two ends of a signed 16-bit number. 99999999999 does
  // not even fit 32 bits, and is refused as no number instead of as out of range.
  for (const Case& c : cases) {
    const Read r = ReadRows("description,quantity\nPens," + c.text + "\n");
    if (c.refusal.empty()) {
      EXPECT_EQ(Refusals(r), std::vector<std::string>{}) << c.text;
      ASSERT_EQ(r.items.size(), 1u) << c.text;
      EXPECT_EQ(r.items[0].quantity, c.quantity) << c.text;
    } else {
      EXPECT_EQ(Refusals(r), std::vector<std::string>{c.refusal}) << c.text;
    }
  }
}

TEST(ImportRowsTest, StopsAtTheFirstRowTooManyAndAtAFieldOrRecordNoColumnHolds) {
  std::string full = "description,quantity\n";
  // One row more than fits: the data stands in rows 2 to 65537, so the 65536th item is refused
  // under number 65537. The 65535 items before it are kept.
  for (int i = 0; i < 65536; ++i) full += "a,1\n";
  const Read many = ReadRows(full);
  EXPECT_EQ(many.items.size(), 65535u);
  EXPECT_EQ(Refusals(many),
            std::vector<std::string>{
                "65537: more than 65535 rows, more items than the register can take"});

  // The quotes are not part of the field, so it is 766 bytes long, one over the limit. The CSV
  // itself is at fault, hence row 0 with the line inside the reason.
  const Read field = ReadRows("description,quantity\n\"" + std::string(766, 'x') + "\",1\n");
  EXPECT_EQ(Refusals(field),
            std::vector<std::string>{"0: line 2: a field is longer than 765 bytes, "
                                     "more than any column can hold"});
  std::string commas(2000, ',');
  const Read record = ReadRows("description,quantity\nPen,1\n" + commas + "\n");
  EXPECT_EQ(Refusals(record),
            std::vector<std::string>{"0: line 3: a record has more than 1024 fields"});
  // 255 characters of three bytes each (a register's longest text) are one field still.
  std::string boxes;
  // 255 * 3 = 765 bytes, exactly the limit, so nothing may be refused.
  for (int i = 0; i < 255; ++i) boxes += "\xE2\x96\x91";
  EXPECT_EQ(Refusals(ReadRows("description,quantity,notes\nPen,1," + boxes + "\n")),
            std::vector<std::string>{});
}

TEST(ImportRowsTest, AFieldNoColumnHoldsIsRefusedWithoutReadingTheRestOfTheFile) {
  TempFolder folder("qb_import_rows");
  folder.write("big.csv", "description,quantity\n" + std::string(8 << 20, 'x') + ",1\n");
  const FileHandle file = FileHandle::open(folder.file("big.csv"), O_RDONLY);
  ASSERT_TRUE(file);
  // The stream gets the bare descriptor, so file has to stay open for as long as csv reads; rows
  // in turn reads through csv.
  CsvStream csv(file.fd());
  ImportRowReader rows(csv);
  ImportItem item;
  ImportRefusal refusal;
  EXPECT_EQ(rows.next(item, refusal), ImportRowReader::Row::Stop);
  EXPECT_EQ(refusal.reason,
            "line 2: a field is longer than 765 bytes, more than any column can hold");
  // 64 << 10 is 65536 bytes, so the length must be tested while the field is still growing, not
  // once its end is found.
  EXPECT_LE(csv.consumed(), std::uint64_t{64} << 10) << "one block read, not 8 MiB";
}

TEST(ImportRowsTest, RefusesAFileWithoutItsColumnsOrWithBrokenQuotes) {
  struct Case {
    // A fault in the header names row 1, but a text with no header at all names row 0. The third
    // text repeats a column in another letter case, which counts as the same name.
    std::string text;
    std::string refusal;
  } cases[] = {
      {"", "0: no header row (the columns description and quantity)"},
      {"name,quantity\nPen,1\n", "1: the header row has no description column"},
      {"description,count\nPen,1\n", "1: the header row has no quantity column"},
      {"description,quantity,Description\nPen,1,x\n",
       "1: the header row names the column description twice"},
      {"description,quantity\n\"Pen,1\n", "0: line 2: a quoted field is not closed"},
  };
  for (const Case& c : cases) {
    const Read r = ReadRows(c.text);
    EXPECT_EQ(Refusals(r), std::vector<std::string>{c.refusal}) << c.text;
    EXPECT_TRUE(r.items.empty()) << c.text;
  }
}

}  // namespace
}  // namespace qb
