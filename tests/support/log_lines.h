#pragma once
// Logs for tests (header-only; the test links logs), written as the program writes them: the
// header, then movement lines made by FormatLogLine, with any other line given as it is.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logs/log_writer.h"

namespace qb::test {

// One line of a log, without its line end.
inline std::string InLine(std::string_view date, std::int16_t quantity, std::int16_t balance,
                          std::string_view remark = "goods in") {
  return FormatLogLine({quantity, std::string(remark), std::string(date), balance}, Direction::In);
}
inline std::string OutLine(std::string_view date, std::int16_t quantity, std::int16_t balance,
                           std::string_view remark = "goods out") {
  return FormatLogLine({quantity, std::string(remark), std::string(date), balance}, Direction::Out);
}

// The log's bytes: the header of `description`, then each line followed by CR LF.
inline std::string LogBytes(const std::vector<std::string>& lines,
                            std::string_view description = "Item") {
  std::string bytes = LogHeader(description);
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace qb::test
