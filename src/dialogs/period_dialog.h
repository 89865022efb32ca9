#pragma once
// The period dialog: the first and the last day of a period typed as DD/MM/YYYY, with buttons
// that put ready periods (this month, last month, ...) into the two inputs.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/views/dialog.h"

namespace tui {
class Application;
class InputLine;
}  // namespace tui

namespace qb {

// A date input takes this many characters: "DD/MM/YYYY".
inline constexpr int DateChars = 10;

// The two dates of a period as typed, the first day and the last.
struct PeriodText {
  std::string from;
  std::string to;
  friend bool operator==(const PeriodText&, const PeriodText&) = default;
};

// A button of the dialog and the period it puts into the inputs. `button` is the button's
// text, its hot letter between tildes ("This ~m~onth").
struct QuickPeriod {
  std::string button;
  PeriodText period;
};

// Whether the dates typed make a period; what it refuses it reports itself (reporter()).
using PeriodCheck = std::function<bool(const PeriodText&)>;

// 75 x 13, centred, titled `title`: the inputs From (row 2) and To (row 4) holding `initial`,
// the buttons of `quick` side by side on row 6 (at most three), the hint on row 8, OK (default)
// and Cancel on row 10. A quick button puts its period into both inputs and leaves the dialog
// open; OK ends it only when `check` takes the dates, so after a refusal the dates typed are
// still there to be mended. From has the focus.
class PeriodDialog : public tui::Dialog {
 public:
  PeriodDialog(std::string_view title, const PeriodText& initial, std::vector<QuickPeriod> quick,
               PeriodCheck check);

  tui::InputLine& fromInput() const { return *from_; }
  tui::InputLine& toInput() const { return *to_; }
  PeriodText typed() const;

  void handleEvent(tui::Event& e) override;
  bool valid(tui::Command c) override;

 private:
  std::vector<QuickPeriod> quick_;
  PeriodCheck check_;
  tui::InputLine* from_;
  tui::InputLine* to_;
};

// Runs the period dialog on the desktop and returns the dates it holds after an OK that `check`
// took; nothing after Cancel, Esc or the close box.
std::optional<PeriodText> EnterPeriod(tui::Application& app, std::string_view title,
                                      const PeriodText& initial, std::vector<QuickPeriod> quick,
                                      const PeriodCheck& check);

}  // namespace qb
