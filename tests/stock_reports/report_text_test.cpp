// A report on paper: pages of 66 lines with the title, the period and the date printed, the
// headings on every page, entries kept whole, the closing lines on the last page and the page
// number at the bottom, byte for byte as the spooler receives them.

#include "stock_reports/report_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb {
namespace {

// The lines as PrintReport sends them, each with CR LF.
std::string Sent(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string Blank(std::size_t lines) {
  std::string bytes;
  for (std::size_t i = 0; i < lines; ++i) bytes += "\r\n";
  return bytes;
}

ReportText Sample(std::size_t entries) {
  ReportText text;
  text.name = "Movements";
  text.period = "01/03/2026 to 31/03/2026";
  text.headings = {"Description      In", "-------------------"};
  for (std::size_t i = 1; i <= entries; ++i) {
    if (i % 10 == 0)
      text.entries.push_back({"Item " + std::to_string(i) + " with a long description",
                              "                 " + std::to_string(i)});
    else
      text.entries.push_back({"Item " + std::to_string(i) + "           " + std::to_string(i)});
  }
  text.closing = {"-------------------", "Total"};
  return text;
}

TEST(PrintedPages, AShortReportIsOnePageOf66Lines) {
  const std::vector<std::string> pages = PrintedPages(Sample(3), {2026, 12, 25});
  ASSERT_EQ(pages.size(), 66U);
  const std::string expected =
      "Movements                                                     Printed 25/12/2026\r\n"
      "01/03/2026 to 31/03/2026\r\n"
      "\r\n"
      "Description      In\r\n"
      "-------------------\r\n"
      "Item 1           1\r\n"
      "Item 2           2\r\n"
      "Item 3           3\r\n"
      "\r\n"
      "-------------------\r\n"
      "Total\r\n" +
      Blank(54) + "                                  Page 1 of 1\r\n";
  EXPECT_EQ(Sent(pages), expected);
}

TEST(PrintedPages, ALongReportRepeatsItsHeadingsAndKeepsEntriesWhole) {
  // 59 lines of room a page (66 less the three top lines, two headings and two bottom lines):
  // entries 1 to 54 take 54 + 5 = 59 lines (entries 10, 20, 30, 40 and 50 take two each).
  const std::vector<std::string> pages = PrintedPages(Sample(60), {2026, 1, 2});
  ASSERT_EQ(pages.size(), 2 * 66U);
  for (const std::string& line : pages) EXPECT_LE(line.size(), PageWidth) << line;
  const std::string top =
      "Movements                                                     Printed 02/01/2026\r\n"
      "01/03/2026 to 31/03/2026\r\n"
      "\r\n"
      "Description      In\r\n"
      "-------------------\r\n";
  const std::vector<std::string> first(pages.begin(), pages.begin() + 66);
  const std::vector<std::string> second(pages.begin() + 66, pages.end());
  EXPECT_EQ(Sent({first.begin(), first.begin() + 6}), top + "Item 1           1\r\n");
  EXPECT_EQ(Sent({first.end() - 4, first.end()}),
            "Item 53           53\r\n"
            "Item 54           54\r\n"
            "\r\n"
            "                                  Page 1 of 2\r\n");
  // Entry 60 takes two lines; on the second page, after 55 to 59, then the closing lines.
  EXPECT_EQ(Sent({second.begin(), second.begin() + 16}), top +
                                                             "Item 55           55\r\n"
                                                             "Item 56           56\r\n"
                                                             "Item 57           57\r\n"
                                                             "Item 58           58\r\n"
                                                             "Item 59           59\r\n"
                                                             "Item 60 with a long description\r\n"
                                                             "                 60\r\n"
                                                             "\r\n"
                                                             "-------------------\r\n"
                                                             "Total\r\n"
                                                             "\r\n");
  EXPECT_EQ(second.back(), "                                  Page 2 of 2");
}

TEST(PrintedPages, AnEntryThatWouldCrossAPageStartsTheNextOne) {
  // Entries 1 to 53 take 58 lines (five of them two); entry 54 is made a two-line entry that
  // would take lines 59 and 60 of the room: it goes whole to page 2.
  ReportText text = Sample(53);
  text.entries.push_back({"Item 54 with a long description", "                 54"});
  text.closing.clear();
  const std::vector<std::string> pages = PrintedPages(text, {2026, 1, 2});
  ASSERT_EQ(pages.size(), 2 * 66U);
  EXPECT_EQ(pages[5 + 57], "Item 53           53");
  EXPECT_EQ(pages[5 + 58], "");
  EXPECT_EQ(pages[66 + 5], "Item 54 with a long description");
  EXPECT_EQ(pages[66 + 6], "                 54");
}

TEST(PrintedPages, AnEmptyReportIsOnePage) {
  ReportText text;
  text.name = "Stock list";
  const std::vector<std::string> pages = PrintedPages(text, {2026, 12, 25});
  ASSERT_EQ(pages.size(), 66U);
  EXPECT_EQ(pages[0],
            "Stock list                                                    Printed 25/12/2026");
  EXPECT_EQ(pages[1], "");
  EXPECT_EQ(pages[65], "                                  Page 1 of 1");
}

}  // namespace
}  // namespace qb
