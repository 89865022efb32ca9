#pragma once
// A report as text (code page 437): the lines a window shows and the pages a printer prints.
// Every line a report makes is at most ReportWidth columns, so it fits a window's interior on a
// screen of 80 columns, and every printed line at most PageWidth.

#include <cstddef>
#include <string>
#include <vector>

#include "stock_reports/report_date.h"

namespace qb {

// The widest line of a report's body: the interior of a window that fills a screen of 80.
inline constexpr std::size_t ReportWidth = 78;
// Printed pages: 80 columns, 66 lines.
inline constexpr std::size_t PageWidth = 80;
inline constexpr std::size_t PageLines = 66;

struct ReportText {
  std::string name;                   // "Stock list", "Movements", "Consumption by month"
  std::string period;                 // "01/12/2026 to 31/12/2026"; "" for a report without one
  std::vector<std::string> headings;  // the column headings with their rule
  // The lines of the report, in entries that stay together on a page (an item whose long
  // description takes a line of its own above its figures is one entry of two lines).
  std::vector<std::vector<std::string>> entries;
  std::vector<std::string> closing;  // after the entries: totals, what was skipped
};

// The report's name with its period ("Movements 01/12/2026 to 31/12/2026"), for a window title.
std::string ReportTitle(const ReportText& text);

// The lines for a window: the headings, every entry's lines, an empty line and the closing
// lines.
std::vector<std::string> ScreenLines(const ReportText& text);

// The printed pages, PageLines lines each, one after the other (no form feed between them: the
// spooler's closing form feed follows the last, as PrintReport sends it):
//   line 1: the name, and "Printed DD/MM/YYYY" ending in column 80;
//   line 2: the period (empty when there is none);
//   line 3: empty; then the headings;
//   then as many whole entries as fit above the two last lines (an entry longer than a page's
//   room is split), and, on the last page, an empty line and the closing lines (starting a new
//   page when they do not fit whole);
//   empty lines up to line 65; line 66: "Page N of M" centred in 80 columns.
// Lines carry no trailing blanks.
std::vector<std::string> PrintedPages(const ReportText& text, const ReportDate& printed);

}  // namespace qb
