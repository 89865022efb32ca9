#pragma once
// The colour palette at start-up and the colour chooser.

namespace tui {
class Application;
}

namespace qb {

// Loads ProgramDir + "QUELBX.PAL"; with `reportMissing` false a missing file is not reported.
void LoadStartupPalette(tui::Application& app, bool reportMissing);
// The colour chooser: a palette file chosen and previewed becomes QUELBX.PAL.
void ChoosePaletteCommand(tui::Application& app);

}  // namespace qb
