/*
 * Converts paths for display, asking the current reporter which encoding its messages take.
 */
#include "sys/shown_path.h"

#include "codepage/cp437.h"
#include "sys/reporter.h"

namespace qb {

std::string ShownPath(std::string_view path) {
  return codepage::utf8ToCp437(path);
}

std::string MessagePath(std::string_view path) {
  return reporter().takesCp437() ? ShownPath(path) : std::string(path);
}

}  // namespace qb
