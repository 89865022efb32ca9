#pragma once
// The sequences that set a terminal up for the program and give it back as it was found.

#include <string>

#include "tui/drivers/terminal_description.h"

namespace tui {

struct TerminalModes {
  // At start and after a stop, in this order: mouse reporting (buttons, drags, SGR form),
  // bracketed paste, meta-sends-escape (Alt+letter as ESC and the letter), the alternate
  // screen, the line-drawing set made available, then `palette` (sequences that set the
  // terminal's colours).
  std::string on;
  // At every end and before a stop: normal attributes, a visible cursor and the terminal's
  // own colours (when `palette` set them), then the modes off in the reverse order; on a
  // terminal without an alternate screen, which would leave the program's last frame
  // standing, the screen is cleared with the cursor at its top left.
  std::string off;
};

TerminalModes terminalModes(const TerminalDescription& d, const std::string& palette);

}  // namespace tui
