#include "sys/shown_path.h"

#include "tui/screen/cp437.h"

namespace qb {

std::string ShownPath(std::string_view path) {
  return tui::utf8ToCp437(path);
}

}  // namespace qb
