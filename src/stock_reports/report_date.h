#pragma once
// The dates of a report: calendar days as the logs write them (DD/MM/YYYY), the period a report
// covers (both ends included), the quick choices offered for it, and the calendar months within.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/local_date.h"

namespace qb {

// A day of the calendar. Ordered by year, month, day.
struct ReportDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31, within the month
  // The day as one number that orders as the days do: YYYYMMDD.
  long key() const { return (year * 100L + month) * 100L + day; }
  friend bool operator==(const ReportDate&, const ReportDate&) = default;
  friend bool operator<(const ReportDate& a, const ReportDate& b) { return a.key() < b.key(); }
  friend bool operator<=(const ReportDate& a, const ReportDate& b) { return a.key() <= b.key(); }
  friend bool operator>(const ReportDate& a, const ReportDate& b) { return b < a; }
  friend bool operator>=(const ReportDate& a, const ReportDate& b) { return b <= a; }
};

// A calendar month. Ordered by year, month.
struct ReportMonth {
  int year = 1970;
  int month = 1;  // 1..12
  long key() const { return year * 100L + month; }
  friend bool operator==(const ReportMonth&, const ReportMonth&) = default;
  friend bool operator<(const ReportMonth& a, const ReportMonth& b) { return a.key() < b.key(); }
  friend bool operator<=(const ReportMonth& a, const ReportMonth& b) { return a.key() <= b.key(); }
  friend bool operator>(const ReportMonth& a, const ReportMonth& b) { return b < a; }
  friend bool operator>=(const ReportMonth& a, const ReportMonth& b) { return b <= a; }
};

// The days of a month (February of a leap year has 29).
int DaysInMonth(int year, int month);

// A date written DD/MM/YYYY, exactly ten characters (two-digit day and month, four-digit year
// 0001..9999), that is a day of the calendar; nothing otherwise (30/02/2026, 1/2/2026, a blank).
std::optional<ReportDate> ParseReportDate(std::string_view text);
// The date as the logs write it: DD/MM/YYYY.
std::string ReportDateText(const ReportDate& date);
ReportDate ReportDateOf(const LocalDate& date);

// The days from `from` to `to`, both included. A period whose `to` lies before its `from` holds
// no day.
struct ReportPeriod {
  ReportDate from;
  ReportDate to;
  bool empty() const { return to < from; }
  bool holds(const ReportDate& d) const { return from <= d && d <= to; }
  bool operator==(const ReportPeriod&) const = default;
};

// "DD/MM/YYYY to DD/MM/YYYY".
std::string ReportPeriodText(const ReportPeriod& period);

// The quick choices, from the day `today`:
// the first to the last day of today's month;
ReportPeriod ThisMonth(const ReportDate& today);
// the first to the last day of the month before (December of the year before in January);
ReportPeriod LastMonth(const ReportDate& today);
// 1 January to 31 December of today's year;
ReportPeriod ThisYear(const ReportDate& today);
// the twelve calendar months up to and including today's: from the first day of the month
// eleven months back to the last day of today's month (the consumption report's default).
ReportPeriod LastTwelveMonths(const ReportDate& today);

// The calendar months that the period touches, oldest first (a period from 15/11/2025 to
// 10/02/2026 gives Nov, Dec, Jan, Feb); none for an empty period.
std::vector<ReportMonth> MonthsOf(const ReportPeriod& period);
// The month's position in `months` (as MonthsOf gives them): months after the first month;
// nothing when it lies outside them.
std::optional<std::size_t> MonthIndex(const std::vector<ReportMonth>& months,
                                      const ReportMonth& month);

}  // namespace qb
