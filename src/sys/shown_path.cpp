#include "sys/shown_path.h"

#include "codepage/cp437.h"

namespace qb {

std::string ShownPath(std::string_view path) {
  return codepage::utf8ToCp437(path);
}

}  // namespace qb
