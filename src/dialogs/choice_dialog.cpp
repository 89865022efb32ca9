/*
 * Builds a modal question box whose answer buttons carry consecutive commands, and turns the
 * command that closed it back into an answer's index. ChooseAnswer runs the box; a pressed
 * button's command reaches handleEvent, which ends the dialog with it, and answerOf then decodes
 * that result.
 */
#include "dialogs/choice_dialog.h"

#include <algorithm>
#include <memory>

#include "tui/input/commands.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/static_text.h"

namespace qb {

namespace {

// The answers give these commands, the first answer the first.
constexpr tui::Command cmFirstAnswer = 120;
constexpr std::size_t MaxAnswers = 2;
// Two answers and Cancel start at columns 3, 21 and 39, so the last ends at 56 of the 60 wide; a
// third answer would push Cancel out of the box.
constexpr int ButtonWidth = 17;

}  // namespace

ChoiceDialog::ChoiceDialog(std::string_view title, std::string_view question,
                           const std::vector<std::string>& answers)
    : tui::Dialog(tui::Rect{0, 0, 60, 9}, title), answers_(std::min(answers.size(), MaxAnswers)) {
  options |= tui::ofCentered;
  insert(std::make_unique<tui::StaticText>(tui::Rect{3, 2, 57, 4}, "\x03" + std::string(question)));
  int x = 3;
  for (std::size_t i = 0; i < answers_; ++i, x += ButtonWidth + 1)
    insert(std::make_unique<tui::Button>(tui::Rect{x, 5, x + ButtonWidth, 7}, answers[i],
                                         AnswerCommand(i),
                                         i == 0 ? tui::bfDefault : tui::bfNormal));
  insert(std::make_unique<tui::Button>(tui::Rect{x, 5, x + ButtonWidth, 7}, "~C~ancel",
                                       tui::cmCancel, tui::bfNormal));
}

tui::Command ChoiceDialog::AnswerCommand(std::size_t index) {
  return static_cast<tui::Command>(cmFirstAnswer + index);
}

std::optional<std::size_t> ChoiceDialog::answerOf(tui::Command c) const {
  // Bounded by the answers shown, not by MaxAnswers: with one answer 120 gives index 0 and 121
  // gives nothing.
  if (c < cmFirstAnswer || c >= cmFirstAnswer + answers_) return std::nullopt;
  return static_cast<std::size_t>(c - cmFirstAnswer);
}

void ChoiceDialog::handleEvent(tui::Event& e) {
  tui::Dialog::handleEvent(e);
  // The base class goes first, and only a command still standing after it is looked at here.
  if (e.type == tui::EventType::Command && answerOf(e.command) && (state() & tui::sfModal) != 0) {
    endModal(e.command);
    e.clear();
  }
}

std::optional<std::size_t> ChooseAnswer(tui::Application& app, std::string_view title,
                                        std::string_view question,
                                        const std::vector<std::string>& answers) {
  std::optional<std::size_t> chosen;
  // The index is read in the callback, where the dialog is at hand; the result is passed on
  // unchanged.
  app.executeDialog(std::make_unique<ChoiceDialog>(title, question, answers),
                    [&](ChoiceDialog& dialog, tui::Command result) {
                      chosen = dialog.answerOf(result);
                      return result;
                    });
  return chosen;
}

}  // namespace qb
