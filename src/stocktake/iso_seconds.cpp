/*
 * Turns a time with its offset into UTC seconds by arithmetic alone, without the system's time
 * zone. IsoSeconds checks the shape, then the digits, then the ranges, and each check makes the
 * next one's indexing valid. 2026-12-25T13:05:09+01:00 is day 20812 and second 47109 of that day;
 * less 3600 for the offset, it gives 1798200309.
 */
#include "stocktake/iso_seconds.h"

namespace qb {
namespace {

// The digits of iso[at, at + count) as a number; nothing when one is no digit.
std::optional<int> Digits(std::string_view iso, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (iso[i] < '0' || iso[i] > '9') return std::nullopt;
    value = value * 10 + (iso[i] - '0');
  }
  return value;
}

bool Leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int y, int m) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Leap(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count with the year before, so a leap day falls at the end of the counted
  // year.
  y -= m <= 2 ? 1 : 0;
  // Rounds down for a negative year too: January of year 0 becomes year -1, in era -1.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return std::int64_t{era} * 146097 + doe - 719468;
}

}  // namespace

std::optional<std::int64_t> IsoSeconds(std::string_view iso) {
  if (iso.size() != 25 || iso[4] != '-' || iso[7] != '-' || iso[10] != 'T' || iso[13] != ':' ||
      iso[16] != ':' || (iso[19] != '+' && iso[19] != '-') || iso[22] != ':')
    return std::nullopt;
  const std::optional<int> year = Digits(iso, 0, 4);
  const std::optional<int> month = Digits(iso, 5, 2);
  const std::optional<int> day = Digits(iso, 8, 2);
  const std::optional<int> hour = Digits(iso, 11, 2);
  const std::optional<int> minute = Digits(iso, 14, 2);
  const std::optional<int> second = Digits(iso, 17, 2);
  const std::optional<int> offHours = Digits(iso, 20, 2);
  const std::optional<int> offMinutes = Digits(iso, 23, 2);
  if (!year || !month || !day || !hour || !minute || !second || !offHours || !offMinutes)
    return std::nullopt;
  // The month is checked before DaysIn uses it as an index. A second of 60 passes and equals the
  // next minute's second 0.
  if (*month < 1 || *month > 12 || *day < 1 || *day > DaysIn(*year, *month) || *hour > 23 ||
      *minute > 59 || *second > 60 || *offHours > 23 || *offMinutes > 59)
    return std::nullopt;
  // The sign applies to hours and minutes together, so -00:30 gives -1800.
  const std::int64_t offset =
      std::int64_t{*offHours * 60 + *offMinutes} * 60 * (iso[19] == '-' ? -1 : 1);
  const std::int64_t timeOfDay = std::int64_t{*hour} * 3600 + std::int64_t{*minute} * 60 + *second;
  return DaysFromCivil(*year, *month, *day) * 86400 + timeOfDay - offset;
}

}  // namespace qb
