/*
 * Builds characters 1 to 127 in order, with value i at index i - 1.
 */
#include "support/identity_palette.h"

namespace tui {

std::string identityPalette() {
  std::string p;
  for (int i = 1; i <= 127; ++i) p += static_cast<char>(i);
  return p;
}

}  // namespace tui
