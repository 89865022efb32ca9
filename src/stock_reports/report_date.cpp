/*
 * Parses and writes log dates and does the month arithmetic behind report periods. The quick
 * choices take today's month, shift it with MonthBefore where needed, and let MonthsPeriod turn a
 * first and last month into whole-month day limits. MonthsOf lists the months a period touches
 * without gaps, and MonthIndex relies on that to compute a position instead of searching for it.
 */
#include "stock_reports/report_date.h"

#include <cstdio>

namespace qb {

namespace {

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Empty text passes as 0, and there is no overflow check; ParseReportDate passes slices of two or
// four characters, which keeps both cases out.
bool Digits(std::string_view text, int& value) {
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

ReportMonth MonthBefore(const ReportMonth& m, int count) {
  // Months are counted from year 0 so that year ends need no special case: January 2026 less 1 is
  // 24311, which is 2025 and month 12. A negative count goes forward. The index must not be
  // negative, as division rounds towards zero.
  const int index = m.year * 12 + (m.month - 1) - count;
  return {index / 12, index % 12 + 1};
}

ReportPeriod MonthsPeriod(const ReportMonth& first, const ReportMonth& last) {
  return {{first.year, first.month, 1},
          {last.year, last.month, DaysInMonth(last.year, last.month)}};
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeap(year) ? 29 : Days[month - 1];
}

std::optional<ReportDate> ParseReportDate(std::string_view text) {
  // The length is tested first, so the positions read here and the slices below exist.
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  ReportDate d;
  if (!Digits(text.substr(0, 2), d.day) || !Digits(text.substr(3, 2), d.month) ||
      !Digits(text.substr(6, 4), d.year))
    return std::nullopt;
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > DaysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string ReportDateText(const ReportDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.day % 100, date.month % 100,
                date.year % 10000);
  return text;
}

ReportDate ReportDateOf(const LocalDate& date) {
  return {date.year, date.month, date.day};
}

std::string ReportPeriodText(const ReportPeriod& period) {
  return ReportDateText(period.from) + " to " + ReportDateText(period.to);
}

ReportPeriod ThisMonth(const ReportDate& today) {
  const ReportMonth m{today.year, today.month};
  return MonthsPeriod(m, m);
}

ReportPeriod LastMonth(const ReportDate& today) {
  const ReportMonth m = MonthBefore({today.year, today.month}, 1);
  return MonthsPeriod(m, m);
}

ReportPeriod ThisYear(const ReportDate& today) {
  return MonthsPeriod({today.year, 1}, {today.year, 12});
}

ReportPeriod LastTwelveMonths(const ReportDate& today) {
  // From 10/02/2026 this gives 01/03/2025 to 28/02/2026: eleven months back plus the current one.
  const ReportMonth m{today.year, today.month};
  return MonthsPeriod(MonthBefore(m, 11), m);
}

std::vector<ReportMonth> MonthsOf(const ReportPeriod& period) {
  std::vector<ReportMonth> months;
  // The loop alone would not catch this: a period from 20/05 to 10/05 of one year is empty, yet
  // both ends lie in May.
  if (period.empty()) return months;
  ReportMonth m{period.from.year, period.from.month};
  const ReportMonth last{period.to.year, period.to.month};
  for (; m <= last; m = MonthBefore(m, -1)) months.push_back(m);
  return months;
}

std::optional<std::size_t> MonthIndex(const std::vector<ReportMonth>& months,
                                      const ReportMonth& month) {
  if (months.empty() || month < months.front() || months.back() < month) return std::nullopt;
  const ReportMonth& first = months.front();
  // With November 2025 first, February 2026 is at 12 + (2 - 11) = 3.
  return static_cast<std::size_t>((month.year - first.year) * 12 + (month.month - first.month));
}

}  // namespace qb
