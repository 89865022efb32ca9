#pragma once
// A calendar date as the local clock gives it.

namespace qb {

struct LocalDate {
  int day = 1;    // 1..31
  int month = 1;  // 1..12
  int year = 1970;
};

}  // namespace qb
