#pragma once
// An application palette whose entry i holds i, so a drawn attribute tells which palette
// entry a view's colour chain reached.

#include <string>

namespace tui {

inline std::string identityPalette() {
  std::string p;
  for (int i = 1; i <= 127; ++i) p += static_cast<char>(i);
  return p;
}

}  // namespace tui
