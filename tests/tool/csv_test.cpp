// CSV as RFC 4180 writes it, and as spreadsheets write it back.

#include "tool/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb {
namespace {

using Fields = std::vector<std::string>;

// A comma, a quote, a CR or an LF makes a field need quotes, and a quote inside is doubled. A
// field that is one quote is thus written as four: the opening one, the doubled one and the
// closing one. Blanks at either end need none.
TEST(CsvWriterTest, QuotesOnlyWhatNeedsIt) {
  struct Case {
    std::string field, written;
  } cases[] = {
      {"Pencils HB", "Pencils HB"},
      {"", ""},
      {"Paper, A4", "\"Paper, A4\""},
      {"12\" ruler", "\"12\"\" ruler\""},
      {"\"", "\"\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"line\nfeed", "\"line\nfeed\""},
      {"  blanks kept  ", "  blanks kept  "},
      {"Café ½ ░", "Café ½ ░"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendCsvField(out, c.field);
    EXPECT_EQ(out, c.written) << c.field;
  }
}

TEST(CsvParserTest, ReadsRecordsAsSpreadsheetsWriteThem) {
  struct Case {
    std::string text;
    std::vector<Fields> records;
    std::vector<std::size_t> lines;
  } cases[] = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},  // LF, no line end at the end
      {"a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"\xEF\xBB\xBFh\r\nv\r\n", {{"h"}, {"v"}}, {1, 2}},  // a byte order mark
      {"a,,\r\n", {{"a", "", ""}}, {1}},
      {"a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
      {"\"Paper, A4\",\"12\"\" ruler\",\"\"\r\n", {{"Paper, A4", "12\" ruler", ""}}, {1}},
      {"\"two\r\nlines\",x\r\nnext\r\n", {{"two\r\nlines", "x"}, {"next"}}, {1, 3}},
      {"\"a\nb\nc\"\nd", {{"a\nb\nc"}, {"d"}}, {1, 4}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<CsvRecord> records;
    CsvError error;
    ASSERT_TRUE(ParseCsv(c.text, records, error)) << c.text << ": " << error.reason;
    // This must stop the test on a mismatch, because the loop below indexes the expected records
    // and lines by the parsed count.
    ASSERT_EQ(records.size(), c.records.size()) << c.text;
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].fields, c.records[i]) << c.text;
      EXPECT_EQ(records[i].line, c.lines[i]) << c.text;
    }
  }
}

TEST(CsvParserTest, RefusesBrokenQuotingWithItsLine) {
  struct Case {
    std::string text;
    std::size_t line;
    std::string reason;
  } cases[] = {
      {"ok\r\n\"never closed\r\nmore\r\n", 2, "a quoted field is not closed"},
      {"ok\r\n\"closed\"early,x\r\n", 2, "text after the closing quote of a field"},
      {"a\r\nb\r\n12\" ruler,3\r\n", 3, "a quote inside a field that does not begin with one"},
      {"\"a\r\nb\" c\r\n", 2, "text after the closing quote of a field"},
  };
  for (const Case& c : cases) {
    std::vector<CsvRecord> records;
    CsvError error;
    EXPECT_FALSE(ParseCsv(c.text, records, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.reason, c.reason) << c.text;
  }
}

TEST(CsvTest, WhatIsWrittenIsReadBackFieldForField) {
  const std::vector<Fields> rows = {
      {"item", "description", "quantity"},
      {"1", "Paper, A4 \"white\"", "500"},
      {"2", "", "-3"},
      {"3", "\"\"", ","},
      {"4", "two\r\nlines\nand\rmore", " "},
  };
  std::string text;
  for (const Fields& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      // The comma goes between fields only; one before the first would read back as an extra empty
      // field.
      if (i > 0) text += ',';
      AppendCsvField(text, row[i]);
    }
    text += CsvLineEnd;
  }
  std::vector<CsvRecord> records;
  CsvError error;
  ASSERT_TRUE(ParseCsv(text, records, error)) << error.reason;
  ASSERT_EQ(records.size(), rows.size());
  // The last row holds CR LF, LF and CR inside one field; equality here means that the parser
  // keeps quoted line ends byte for byte and does not turn them into one form.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(records[i].fields, rows[i]);
}

}  // namespace
}  // namespace qb
