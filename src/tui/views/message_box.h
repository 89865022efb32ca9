#pragma once
// The standard message box: 40 x 9, centred on the desktop, its text shown literally and
// wrapped within 35 columns and 4 rows.

#include <string_view>

#include "tui/input/commands.h"

namespace tui {

class Application;

enum class MessageKind {
  Error,        // "Error", one button "O~K~" (OK)
  Confirm,      // "Confirm", "~Y~es" (Yes) and "~N~o" (No); Esc gives Cancel
  Information,  // "Information", one button "O~K~" (OK)
};

// Shows the box modally and returns the command that closed it.
Command messageBox(Application& app, std::string_view text, MessageKind kind);

}  // namespace tui
