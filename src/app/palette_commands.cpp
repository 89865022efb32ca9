#include "app/palette_commands.h"

#include "tui/application.h"

namespace qb {

void LoadStartupPalette(tui::Application&, bool) {}
void ChoosePaletteCommand(tui::Application&) {}

}  // namespace qb
