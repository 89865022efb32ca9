#include "stock_reports/movements_report.h"

#include <utility>

#include "stock_reports/report_columns.h"
#include "sys/progress.h"

namespace qb {

namespace {

constexpr std::size_t DescriptionWidth = 30;
constexpr std::size_t BalanceWidth = 8;
constexpr std::size_t MovedWidth = 10;
constexpr std::size_t CountWidth = 6;
constexpr std::size_t LineWidth =
    DescriptionWidth + 2 * (1 + BalanceWidth) + 2 * (1 + MovedWidth) + 1 + CountWidth;

std::string Figures(const MovementFigures& f) {
  std::string line;
  AppendColumn(line, f.opening, BalanceWidth);
  AppendColumn(line, f.in, MovedWidth);
  AppendColumn(line, f.out, MovedWidth);
  AppendColumn(line, f.closing, BalanceWidth);
  AppendColumn(line, static_cast<std::int64_t>(f.movements), CountWidth);
  return line;
}

}  // namespace

void MovementTally::movement(const ReportDate& date, const MovementLine& line) {
  if (period_.holds(date)) {
    if (!inPeriod_) {
      f_.opening = lastBalance_;
      inPeriod_ = true;
    }
    if (line.in) f_.in += *line.in;
    if (line.out) f_.out += *line.out;
    ++f_.movements;
    f_.closing = line.balance;
  } else if (date < period_.from) {
    lastBefore_ = line.balance;
  }
  lastBalance_ = line.balance;
}

MovementFigures MovementTally::figures() const {
  if (inPeriod_) return f_;
  MovementFigures f;
  f.opening = f.closing = lastBefore_;
  return f;
}

bool MovementTally::listed() const {
  return inPeriod_ || lastBefore_ != 0;
}

std::optional<MovementsReport> MakeMovementsReport(const ReportPeriod& period,
                                                   std::vector<ReportItem> items, bool* givenUp) {
  MovementsReport report;
  report.period = period;
  // A period without a day has no movement and no balance to show.
  if (period.empty()) return report;
  if (givenUp) *givenUp = false;
  LongWork work("Reading the logs");
  const auto giveUp = [&] {
    if (givenUp) *givenUp = true;
    return std::nullopt;
  };
  const std::uint64_t total = items.size();
  report.rows.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    MovementTally tally(period);
    if (!ScanLogFile(items[i].logName, tally, report.skipped, {&work, i, total}) ||
        !work.advance(i + 1, total))
      return giveUp();
    if (!tally.listed()) continue;
    const MovementFigures f = tally.figures();
    MovementFigures& t = report.totals;
    t.opening += f.opening;
    t.in += f.in;
    t.out += f.out;
    t.closing += f.closing;
    t.movements += f.movements;
    report.rows.push_back({std::move(items[i]), f});
  }
  return report;
}

std::optional<MovementsReport> BuildMovementsReport(const ReportPeriod& period, bool* givenUp) {
  if (givenUp) *givenUp = false;
  std::optional<std::vector<ReportItem>> items = ListReportItems();
  if (!items) return std::nullopt;
  return MakeMovementsReport(period, std::move(*items), givenUp);
}

ReportText MovementsText(const MovementsReport& report) {
  ReportText text;
  text.name = "Movements";
  text.period = ReportPeriodText(report.period);
  std::string heading = PaddedTo("Description", DescriptionWidth);
  AppendColumn(heading, "Opening", BalanceWidth);
  AppendColumn(heading, "In", MovedWidth);
  AppendColumn(heading, "Out", MovedWidth);
  AppendColumn(heading, "Closing", BalanceWidth);
  AppendColumn(heading, "Moves", CountWidth);
  text.headings = {heading, std::string(LineWidth, '-')};
  for (const MovementRow& row : report.rows)
    text.entries.push_back(
        ItemLines(row.item.description, DescriptionWidth, Figures(row.figures), ReportWidth));
  const std::size_t count = report.rows.size();
  std::string total = PaddedTo(
      "Total of " + std::to_string(count) + (count == 1 ? " item" : " items"), DescriptionWidth);
  total += Figures(report.totals);
  text.closing = {std::string(LineWidth, '-'), total};
  if (count == 0) text.closing.emplace_back("No item has a movement or a balance in the period.");
  for (std::string& line : SkippedLinesText(report.skipped)) text.closing.push_back(line);
  return text;
}

}  // namespace qb
