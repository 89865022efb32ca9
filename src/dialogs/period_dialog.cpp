/*
 * Collects the two dates of a period as text and leaves judging them to the caller's PeriodCheck.
 * The quick buttons work through numbered commands: the constructor gives button i the command
 * cmFirstQuickPeriod + i, and handleEvent turns the command back into an index into quick_. OK
 * goes through valid, which runs the check on typed(), so the callback in EnterPeriod copies the
 * dates without checking them again.
 */
#include "dialogs/period_dialog.h"

#include <memory>
#include <utility>

#include "dialogs/form.h"
#include "tui/input/commands.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/input_line.h"
#include "tui/views/label.h"
#include "tui/views/static_text.h"

namespace qb {

namespace {

// The quick buttons give these commands, the first button the first; the dialog serves them.
constexpr tui::Command cmFirstQuickPeriod = 110;
// Three buttons are what the row holds: a fourth would run from column 68 to 84, past the dialog's
// width of 75.
constexpr std::size_t MaxQuickPeriods = 3;

constexpr int InputX = 17;
// A date, the cell of the cursor behind it, and the two cells at the ends of an input.
constexpr int InputWidth = DateChars + 3;
constexpr int QuickWidth = 16;

tui::InputLine* AddDateRow(tui::Group& form, int y, std::string_view label, std::string text) {
  // The input is made before its label, which takes the pointer to it.
  auto* input = form.insert(std::make_unique<tui::InputLine>(
      tui::Rect{InputX, y, InputX + InputWidth, y + 1}, DateChars));
  form.insert(
      std::make_unique<tui::Label>(tui::Rect{2, y, InputX - 2, y + 1}, std::string(label), input));
  input->setData(std::move(text));
  return input;
}

}  // namespace

PeriodDialog::PeriodDialog(std::string_view title, const PeriodText& initial,
                           std::vector<QuickPeriod> quick, PeriodCheck check)
    : tui::Dialog(EntryDialogBounds, title), quick_(std::move(quick)), check_(std::move(check)) {
  options |= tui::ofCentered;
  // Cut before the buttons are made, so quick_.size() also bounds the commands that handleEvent
  // accepts.
  if (quick_.size() > MaxQuickPeriods) quick_.resize(MaxQuickPeriods);
  from_ = AddDateRow(*this, 2, "~F~rom", initial.from);
  to_ = AddDateRow(*this, 4, "~T~o", initial.to);
  for (std::size_t i = 0; i < quick_.size(); ++i) {
    // One column is left between buttons, which puts them at 17, 34 and 51.
    const int x = InputX + static_cast<int>(i) * (QuickWidth + 1);
    insert(std::make_unique<tui::Button>(tui::Rect{x, 6, x + QuickWidth, 8}, quick_[i].button,
                                         static_cast<tui::Command>(cmFirstQuickPeriod + i),
                                         tui::bfNormal));
  }
  AddHintLine(*this, 8, "Dates as DD/MM/YYYY; the period takes in both days.");
  AddOkCancelRow(*this, 10);
  from_->select();
}

PeriodText PeriodDialog::typed() const {
  return {from_->data(), to_->data()};
}

void PeriodDialog::handleEvent(tui::Event& e) {
  tui::Dialog::handleEvent(e);
  // With two quick periods only commands 110 and 111 are served, and with none the range is empty.
  // The test also keeps the index below within quick_.
  if (e.type != tui::EventType::Command || e.command < cmFirstQuickPeriod ||
      e.command >= cmFirstQuickPeriod + quick_.size())
    return;
  const PeriodText& period = quick_[e.command - cmFirstQuickPeriod].period;
  from_->setData(period.from);
  to_->setData(period.to);
  from_->select();
  // Marks the command as served, so it is not handled a second time.
  e.clear();
}

bool PeriodDialog::valid(tui::Command c) {
  // Only OK is checked, so bad dates do not stop a Cancel. An empty `check_` is tested for first,
  // because calling it would throw; without one the typed dates are not judged here.
  if (c == tui::cmOK && check_ && !check_(typed())) return false;
  return tui::Dialog::valid(c);
}

std::optional<PeriodText> EnterPeriod(tui::Application& app, std::string_view title,
                                      const PeriodText& initial, std::vector<QuickPeriod> quick,
                                      const PeriodCheck& check) {
  std::optional<PeriodText> entered;
  app.executeDialog(std::make_unique<PeriodDialog>(title, initial, std::move(quick), check),
                    [&](PeriodDialog& dialog, tui::Command result) {
                      if (result == tui::cmOK) entered = dialog.typed();
                      return result;
                    });
  return entered;
}

}  // namespace qb
