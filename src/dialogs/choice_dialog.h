#pragma once
// A small dialog that asks one question and offers its answers as buttons side by side, with
// Cancel beside them: the stock list's order, for one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/views/dialog.h"

namespace tui {
class Application;
}

namespace qb {

// 60 x 9, centred, titled `title`: `question` on rows 2 and 3 (centred), the buttons of
// `answers` (at most two; texts with their hot letters between tildes, the first the default)
// and Cancel on row 5. A button's answer ends the dialog with AnswerCommand(its index).
class ChoiceDialog : public tui::Dialog {
 public:
  ChoiceDialog(std::string_view title, std::string_view question,
               const std::vector<std::string>& answers);
  void handleEvent(tui::Event& e) override;

  static tui::Command AnswerCommand(std::size_t index);
  // The answer's index of a command the dialog ended with; nothing for Cancel and the rest.
  std::optional<std::size_t> answerOf(tui::Command c) const;

 private:
  std::size_t answers_;
};

// Runs the dialog on the desktop and returns the index of the answer chosen; nothing after
// Cancel, Esc or the close box.
std::optional<std::size_t> ChooseAnswer(tui::Application& app, std::string_view title,
                                        std::string_view question,
                                        const std::vector<std::string>& answers);

}  // namespace qb
