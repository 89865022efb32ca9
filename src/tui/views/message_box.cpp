/*
 * Builds a dialog around the given text, with one button or a Yes/No pair depending on the kind,
 * and hands it over to the application to run.
 */
#include "tui/views/message_box.h"

#include <memory>

#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/dialog.h"
#include "tui/views/static_text.h"

namespace tui {

Command messageBox(Application& app, std::string_view text, MessageKind kind) {
  const char* title = kind == MessageKind::Error         ? "Error"
                      : kind == MessageKind::Information ? "Information"
                                                         : "Confirm";
  auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 9}, title);
  d->options |= ofCentered;
  // Literal, so bytes 3 and 13 in the text neither centre nor break a row; rows past the fourth
  // are cut off.
  d->insert(std::make_unique<StaticText>(Rect{3, 2, 38, 6}, std::string(text), true));
  if (kind != MessageKind::Confirm) {
    d->insert(std::make_unique<Button>(Rect{15, 6, 25, 8}, "O~K~", cmOK, bfDefault));
  } else {
    d->insert(std::make_unique<Button>(Rect{9, 6, 19, 8}, "~Y~es", cmYes, bfDefault));
    d->insert(std::make_unique<Button>(Rect{21, 6, 31, 8}, "~N~o", cmNo, bfNormal));
  }
  return app.executeDialog(std::move(d));
}

}  // namespace tui
