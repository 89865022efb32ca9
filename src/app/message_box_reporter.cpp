/*
 * Passes each reported failure to the framework's error message box.
 */
#include "app/message_box_reporter.h"

#include "tui/views/message_box.h"

namespace qb {

void MessageBoxReporter::error(std::string_view text) {
  tui::messageBox(app_, text, tui::MessageKind::Error);
}

}  // namespace qb
