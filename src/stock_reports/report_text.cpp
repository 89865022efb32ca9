/*
 * Turns a ReportText into plain lines, as one run for a window or as framed pages for a printer.
 * PrintedPages first spreads the entries and closing lines over page bodies, then puts title,
 * headings, filler and page number around each body. Both passes rely on the same count of top and
 * bottom lines, so a line added to the frame must be counted there too.
 */
#include "stock_reports/report_text.h"

#include "stock_reports/report_columns.h"

namespace qb {

namespace {

// Lines 1 to 3 (name and date, period, empty) come before the headings; line 65 stays empty
// and line 66 holds the page number.
constexpr std::size_t TopLines = 3;
constexpr std::size_t BottomLines = 2;

std::string TitleLine(const ReportText& text, const ReportDate& printed) {
  const std::string date = "Printed " + ReportDateText(printed);
  std::string line = text.name;
  // A name of 60 characters is filled to 62, and the 18 of the date end at column 80; one of 61
  // takes the other branch, whose single blank keeps name and date apart.
  if (line.size() + 1 + date.size() < PageWidth)
    line.resize(PageWidth - date.size(), ' ');
  else
    line += ' ';
  return line + date;
}

std::string PageNumberLine(std::size_t page, std::size_t pages) {
  const std::string text = "Page " + std::to_string(page) + " of " + std::to_string(pages);
  return std::string((PageWidth - text.size()) / 2, ' ') + text;
}

}  // namespace

std::string ReportTitle(const ReportText& text) {
  return text.period.empty() ? text.name : text.name + " " + text.period;
}

std::vector<std::string> ScreenLines(const ReportText& text) {
  std::vector<std::string> lines = text.headings;
  for (const auto& entry : text.entries) lines.insert(lines.end(), entry.begin(), entry.end());
  if (!text.closing.empty()) {
    lines.emplace_back();
    lines.insert(lines.end(), text.closing.begin(), text.closing.end());
  }
  return lines;
}

std::vector<std::string> PrintedPages(const ReportText& text, const ReportDate& printed) {
  // Two heading lines make a top of 5, which leaves room for 66 - 5 - 2 = 59 body lines.
  const std::size_t top = TopLines + text.headings.size();
  // At least one line of the report on every page, however many headings there are.
  const std::size_t room =
      PageLines > top + BottomLines + 1 ? PageLines - top - BottomLines : std::size_t{1};

  // The body of each page, laid out first so that the pages can be counted.
  std::vector<std::vector<std::string>> bodies(1);
  const auto place = [&](const std::vector<std::string>& entry, bool dropLeadingEmpty) {
    std::size_t from = 0;
    // The check for an empty body keeps an entry longer than the room from leaving a blank page
    // before it.
    if (bodies.back().size() + entry.size() > room && !bodies.back().empty()) {
      bodies.emplace_back();
      // The first line of the closing only parts it from entries above, so it is dropped at the
      // top of a new page.
      if (dropLeadingEmpty) from = 1;
    }
    for (std::size_t i = from; i < entry.size(); ++i) {
      if (bodies.back().size() == room) bodies.emplace_back();
      bodies.back().push_back(entry[i]);
    }
  };
  for (const auto& entry : text.entries) place(entry, false);
  if (!text.closing.empty()) {
    std::vector<std::string> closing{""};
    closing.insert(closing.end(), text.closing.begin(), text.closing.end());
    place(closing, true);
  }

  std::vector<std::string> lines;
  lines.reserve(bodies.size() * PageLines);
  for (std::size_t page = 0; page < bodies.size(); ++page) {
    lines.push_back(TitleLine(text, printed));
    lines.push_back(text.period);
    lines.emplace_back();
    lines.insert(lines.end(), text.headings.begin(), text.headings.end());
    lines.insert(lines.end(), bodies[page].begin(), bodies[page].end());
    const std::size_t used = top + bodies[page].size();
    if (used < PageLines - 1) lines.insert(lines.end(), PageLines - 1 - used, std::string());
    lines.push_back(PageNumberLine(page + 1, bodies.size()));
  }
  for (std::string& line : lines) CutTrailingBlanks(line);
  return lines;
}

}  // namespace qb
