/*
 * Builds the movements report in two stages, figures first and text afterwards. For each item a
 * fresh MovementTally is fed by ScanLogFile in line order, and its result is added to the totals
 * and kept as a row if the item is to be listed. MovementsText then measures the finished rows and
 * totals to fix the column widths before it lays out a line. A work given up discards the rows
 * gathered so far, so a caller gets a complete report or nothing.
 */
#include "stock_reports/movements_report.h"

#include <algorithm>
#include <utility>

#include "stock_reports/report_columns.h"

namespace qb {

namespace {

// The columns' widths: these, or as wide as the widest figure of the report (totals over a
// large register pass them), the description giving up what they take beyond ReportWidth.
struct Widths {
  std::size_t description = 30;
  std::size_t balance = 8;
  std::size_t moved = 10;
  std::size_t count = 6;
  // Each figure column has one blank before it, which AppendColumn adds: with the widths above a
  // line takes 30 + 18 + 22 + 7 = 77 columns.
  std::size_t line() const { return description + 2 * (1 + balance) + 2 * (1 + moved) + 1 + count; }
};

// The minus sign takes a column too: -120 gives 4.
std::size_t Digits(std::int64_t value) {
  return std::to_string(value).size();
}

void Widen(Widths& w, const MovementFigures& f) {
  w.balance = std::max({w.balance, Digits(f.opening), Digits(f.closing)});
  w.moved = std::max({w.moved, Digits(f.in), Digits(f.out)});
  w.count = std::max(w.count, Digits(static_cast<std::int64_t>(f.movements)));
}

Widths WidthsOf(const MovementsReport& report) {
  Widths w;
  for (const MovementRow& row : report.rows) Widen(w, row.figures);
  Widen(w, report.totals);
  // The figures with their blanks take 47 columns at the default widths. The description gets what
  // ReportWidth leaves, between 11 and 30; comparing before subtracting keeps the unsigned
  // difference from wrapping round when the figures alone are wider than the report.
  const std::size_t figures = w.line() - w.description;
  // "Description" itself needs 11 columns.
  w.description = std::max<std::size_t>(
      11, std::min(w.description, ReportWidth > figures ? ReportWidth - figures : 0));
  return w;
}

std::string Figures(const MovementFigures& f, const Widths& w) {
  std::string line;
  AppendColumn(line, f.opening, w.balance);
  AppendColumn(line, f.in, w.moved);
  AppendColumn(line, f.out, w.moved);
  AppendColumn(line, f.closing, w.balance);
  AppendColumn(line, static_cast<std::int64_t>(f.movements), w.count);
  return line;
}

}  // namespace

// The first line in the period fixes the opening balance, and later ones move the closing balance.
// For example, balances 50 (before the period), 40 (in it, out 10), 45 (after it) and 42 (in it,
// out 3) give opening 50, out 13, closing 42 and 2 movements.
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
  // This must come last: the opening balance above needs the balance of the line before this one.
  lastBalance_ = line.balance;
}

MovementFigures MovementTally::figures() const {
  if (inPeriod_) return f_;
  MovementFigures f;
  // lastBalance_ would not do here, as it may come from a line dated after the period.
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
  report.rows.reserve(items.size());
  const bool read =
      ScanItemLogs(items.size(), givenUp, [&](std::size_t i, const ScanProgress& progress) {
        MovementTally tally(period);
        // What was skipped is counted even when the item is then left out of the rows.
        if (!ScanLogFile(items[i].logName, tally, report.skipped, progress)) return false;
        if (!tally.listed()) return true;
        const MovementFigures f = tally.figures();
        MovementFigures& t = report.totals;
        t.opening += f.opening;
        t.in += f.in;
        t.out += f.out;
        t.closing += f.closing;
        t.movements += f.movements;
        // The item can be moved from because its log has been read and each index comes up once.
        report.rows.push_back({std::move(items[i]), f});
        return true;
      });
  if (!read) return std::nullopt;
  return report;
}

std::optional<MovementsReport> BuildMovementsReport(const ReportPeriod& period, bool* givenUp) {
  // Cleared here because a failed listing or an empty period returns before ScanItemLogs would
  // clear it.
  if (givenUp) *givenUp = false;
  std::optional<std::vector<ReportItem>> items = ListReportItems();
  if (!items) return std::nullopt;
  return MakeMovementsReport(period, std::move(*items), givenUp);
}

ReportText MovementsText(const MovementsReport& report) {
  ReportText text;
  text.name = "Movements";
  text.period = ReportPeriodText(report.period);
  // One set of widths serves the heading, rules, rows and totals, which keeps their columns in
  // line.
  const Widths w = WidthsOf(report);
  std::string heading = PaddedTo("Description", w.description);
  AppendColumn(heading, "Opening", w.balance);
  AppendColumn(heading, "In", w.moved);
  AppendColumn(heading, "Out", w.moved);
  AppendColumn(heading, "Closing", w.balance);
  AppendColumn(heading, "Moves", w.count);
  text.headings = {heading, std::string(w.line(), '-')};
  for (const MovementRow& row : report.rows)
    text.entries.push_back(
        ItemLines(row.item.description, w.description, Figures(row.figures, w), ReportWidth));
  const std::size_t count = report.rows.size();
  text.closing = {std::string(w.line(), '-')};
  for (std::string& line :
       ItemLines("Total of " + std::to_string(count) + (count == 1 ? " item" : " items"),
                 w.description, Figures(report.totals, w), ReportWidth))
    text.closing.push_back(std::move(line));
  if (count == 0) text.closing.emplace_back("No item has a movement or a balance in the period.");
  for (std::string& line : SkippedLinesText(report.skipped)) text.closing.push_back(line);
  return text;
}

}  // namespace qb
