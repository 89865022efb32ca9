#pragma once
// An application palette whose entry i holds i, so a drawn attribute tells which palette
// entry a view's colour chain reached.

#include <string>

namespace tui {

std::string identityPalette();

}  // namespace tui
