#pragma once
// A moment as the local clock gives it, with its distance from UTC, and the desk it is read at.

#include <string>

#include "sys/local_date.h"

namespace qb {

struct LocalTime {
  LocalDate date;
  int hour = 0;              // 0..23
  int minute = 0;            // 0..59
  int second = 0;            // 0..60
  int utcOffsetMinutes = 0;  // east of UTC positive: +60 for 13:05 local at 12:05 UTC
};

// Who works at this desk: the login name and the host name, as the system names them.
struct Desk {
  std::string login;
  std::string host;
};

}  // namespace qb
