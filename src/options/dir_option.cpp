/*
 * Recognises the --dir option and reads its folder, leaving i on the last argument it used.
 */
#include "options/dir_option.h"

namespace qb {

namespace {

constexpr std::string_view Joined = "--dir=";

}  // namespace

bool IsDirOption(std::string_view arg) {
  return arg == "--dir" || arg.starts_with(Joined);
}

bool ReadDirOption(int argc, const char* const* argv, int& i, std::optional<std::string>& dir,
                   std::string& refusal) {
  const std::string_view arg = argv[i] ? argv[i] : "";
  std::string named;
  // An empty "--dir=" is refused and does not fall through to the next argument; "--dir=a=b" names
  // the folder "a=b".
  if (arg.starts_with(Joined)) {
    named = arg.substr(Joined.size());
  } else if (i + 1 < argc && argv[i + 1]) {
    named = argv[++i];
  }
  if (named.empty()) {
    refusal = "option '--dir' needs a folder";
    return false;
  }
  if (dir) {
    refusal = "option '--dir' given twice";
    return false;
  }
  dir = std::move(named);
  return true;
}

}  // namespace qb
