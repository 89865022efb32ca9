#include "app/report_commands.h"

#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/choice_dialog.h"
#include "dialogs/period_dialog.h"
#include "reports/print_report.h"
#include "reports/report_window.h"
#include "stock_reports/consumption_report.h"
#include "stock_reports/movements_report.h"
#include "stock_reports/report_date.h"
#include "stock_reports/stock_list.h"
#include "sys/os.h"
#include "sys/reporter.h"
#include "tui/views/application.h"

namespace qb {

namespace {

ReportDate Today() {
  return ReportDateOf(os().localDate());
}

PeriodText TextOf(const ReportPeriod& period) {
  return {ReportDateText(period.from), ReportDateText(period.to)};
}

QuickPeriod Quick(std::string button, const ReportPeriod& period) {
  return {std::move(button), TextOf(period)};
}

// The dates typed as a period; nothing, after its message, for a date that is no day, a period
// that ends before it begins, or one that touches more than `maxMonths` calendar months.
std::optional<ReportPeriod> PeriodOf(const PeriodText& typed, std::size_t maxMonths) {
  const std::optional<ReportDate> from = ParseReportDate(typed.from);
  if (!from) {
    reporter().error(FromNotADateText);
    return std::nullopt;
  }
  const std::optional<ReportDate> to = ParseReportDate(typed.to);
  if (!to) {
    reporter().error(ToNotADateText);
    return std::nullopt;
  }
  if (*to < *from) {
    reporter().error(PeriodBackwardsText);
    return std::nullopt;
  }
  const ReportPeriod period{*from, *to};
  // At least 1: the period does not end before it begins.
  const int months = ((to->year - from->year) * 12) + (to->month - from->month) + 1;
  if (static_cast<std::size_t>(months) > maxMonths) {
    reporter().error(ConsumptionTooLongText);
    return std::nullopt;
  }
  return period;
}

// No bound on the months of a period.
constexpr std::size_t AnyMonths = std::numeric_limits<std::size_t>::max();

// The application's history lists that keep, for the rest of the session, the last period
// each report was asked for ("DD/MM/YYYY DD/MM/YYYY"), so that its print command (or the next
// look) offers it again.
constexpr int MovementsPeriodHistory = 120;
constexpr int ConsumptionPeriodHistory = 121;

// The period last asked for in history list `id`; `otherwise` when there is none.
ReportPeriod LastPeriod(tui::Application& app, int id, const ReportPeriod& otherwise) {
  const std::vector<std::string>& last = app.history().list(id);
  if (last.empty() || last.front().size() != (2 * DateChars) + 1) return otherwise;
  const std::optional<ReportDate> from = ParseReportDate(last.front().substr(0, DateChars));
  const std::optional<ReportDate> to = ParseReportDate(last.front().substr(DateChars + 1));
  return from && to ? ReportPeriod{*from, *to} : otherwise;
}

// Asks for the period of a report, offering the one last asked for in history list
// `historyId` (else `initial`), and keeps the one taken there.
std::optional<ReportPeriod> AskPeriod(tui::Application& app, std::string_view title, int historyId,
                                      const ReportPeriod& initial, std::vector<QuickPeriod> quick,
                                      std::size_t maxMonths = AnyMonths) {
  const std::optional<PeriodText> typed =
      EnterPeriod(app, title, TextOf(LastPeriod(app, historyId, initial)), std::move(quick),
                  [maxMonths](const PeriodText& p) { return PeriodOf(p, maxMonths).has_value(); });
  std::optional<ReportPeriod> period = typed ? PeriodOf(*typed, maxMonths) : std::nullopt;
  if (period)
    app.history().add(historyId, ReportDateText(period->from) + " " + ReportDateText(period->to));
  return period;
}

std::optional<ReportText> StockListReport(tui::Application& app) {
  const std::optional<std::size_t> order =
      ChooseAnswer(app, "Stock List", "In which order shall the items be listed?",
                   {"By ~d~escription", "By ~w~here kept"});
  if (!order) return std::nullopt;
  const std::optional<StockList> list =
      BuildStockList(*order == 0 ? StockOrder::Picker : StockOrder::WhereKept);
  if (!list) return std::nullopt;
  return StockListText(*list);
}

std::optional<ReportText> MovementsTextFor(tui::Application& app) {
  const ReportDate today = Today();
  const std::optional<ReportPeriod> period =
      AskPeriod(app, "Movements", MovementsPeriodHistory, ThisMonth(today),
                {Quick("This ~m~onth", ThisMonth(today)), Quick("~L~ast month", LastMonth(today)),
                 Quick("This ~y~ear", ThisYear(today))});
  if (!period) return std::nullopt;
  const std::optional<MovementsReport> report = BuildMovementsReport(*period);
  if (!report) return std::nullopt;
  return MovementsText(*report);
}

std::optional<ReportText> ConsumptionTextFor(tui::Application& app) {
  const ReportDate today = Today();
  const ReportDate yearBefore{today.year - 1, 1, 1};
  const std::optional<ReportPeriod> period = AskPeriod(
      app, "Consumption", ConsumptionPeriodHistory, LastTwelveMonths(today),
      {Quick("~L~ast 12 months", LastTwelveMonths(today)), Quick("This ~y~ear", ThisYear(today)),
       Quick("~P~revious year", ThisYear(yearBefore))},
      MaxConsumptionMonths);
  if (!period) return std::nullopt;
  const std::optional<ConsumptionReport> report = BuildConsumptionReport(*period);
  if (!report) return std::nullopt;
  return ConsumptionText(*report);
}

void Show(tui::Application& app, const std::optional<ReportText>& text) {
  if (text) ShowReport(app, ReportTitle(*text), ScreenLines(*text));
}

// What the printing says it prints: "the stock list", "the movements 01/12/2026 to 31/12/2026".
std::string PrintedWhat(const ReportText& text) {
  std::string what = ReportTitle(text);
  if (!what.empty()) what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
  return "the " + what;
}

void Print(const std::optional<ReportText>& text) {
  if (text) PrintReport(PrintedWhat(*text), PrintedPages(*text, Today()));
}

}  // namespace

void StockListCommand(tui::Application& app) {
  Show(app, StockListReport(app));
}

void PrintStockListCommand(tui::Application& app) {
  Print(StockListReport(app));
}

void MovementsCommand(tui::Application& app) {
  Show(app, MovementsTextFor(app));
}

void PrintMovementsCommand(tui::Application& app) {
  Print(MovementsTextFor(app));
}

void ConsumptionCommand(tui::Application& app) {
  Show(app, ConsumptionTextFor(app));
}

void PrintConsumptionCommand(tui::Application& app) {
  Print(ConsumptionTextFor(app));
}

}  // namespace qb
