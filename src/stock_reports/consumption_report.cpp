#include "stock_reports/consumption_report.h"

#include <algorithm>
#include <utility>

#include "stock_reports/report_columns.h"

namespace qb {

namespace {

constexpr std::size_t Indent = 2;
constexpr std::string_view MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

double AverageOf(std::int64_t total, std::size_t months) {
  return months == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(months);
}

// How the figures are laid out: each month's right-aligned in `month` columns after a blank,
// the total and the average in `sum`, `perRow` months to a row. Twelve months of 4 and sums of
// 7 fill a line of ReportWidth; wider figures (the totals of a large register) widen their
// columns and put fewer months on a row, so that no line passes ReportWidth.
struct Layout {
  std::size_t month = 4;
  std::size_t sum = 7;
  std::size_t perRow = 12;
  // Where the sums stand: behind a full row of months.
  std::size_t sumsAt() const { return Indent + perRow * (1 + month); }
  std::size_t line() const { return sumsAt() + 2 * (1 + sum); }
};

std::size_t Digits(std::int64_t value) {
  return std::to_string(value).size();
}

void Widen(Layout& l, const std::vector<std::int64_t>& byMonth, std::int64_t total,
           double average) {
  for (const std::int64_t value : byMonth) l.month = std::max(l.month, Digits(value));
  l.sum = std::max({l.sum, Digits(total), DecimalText(average, 1).size()});
}

Layout LayoutOf(const ConsumptionReport& report) {
  Layout l;
  for (const ConsumptionRow& row : report.rows) Widen(l, row.byMonth, row.total, row.average);
  Widen(l, report.totals, report.total, report.average);
  const std::size_t room = ReportWidth - Indent - 2 * (1 + l.sum);
  l.perRow = std::clamp<std::size_t>(room / (1 + l.month), 1, 12);
  return l;
}

// The figure rows of one item (or of the totals): the months, perRow to a row, the total and
// the average behind the last.
std::vector<std::string> FigureRows(const Layout& l, const std::vector<std::int64_t>& byMonth,
                                    std::int64_t total, double average) {
  std::vector<std::string> rows;
  for (std::size_t first = 0; first < byMonth.size() || rows.empty(); first += l.perRow) {
    std::string row(Indent, ' ');
    for (std::size_t i = first; i < byMonth.size() && i < first + l.perRow; ++i)
      AppendColumn(row, byMonth[i], l.month);
    if (first + l.perRow >= byMonth.size()) {
      // The sums stand where they stand on a full row, under their headings.
      if (row.size() < l.sumsAt()) row.resize(l.sumsAt(), ' ');
      AppendColumn(row, total, l.sum);
      AppendColumn(row, DecimalText(average, 1), l.sum);
    }
    CutTrailingBlanks(row);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> Headings(const Layout& l, const std::vector<ReportMonth>& months) {
  std::vector<std::string> lines{"Description"};
  for (std::size_t first = 0; first < months.size() || first == 0; first += l.perRow) {
    std::string years(Indent, ' ');
    std::string names(Indent, ' ');
    for (std::size_t i = first; i < months.size() && i < first + l.perRow; ++i) {
      // The year stands over the first month of the row and over each January, from the
      // column after the blank, as far as the month's column reaches.
      const std::size_t at = names.size() + 1 + (l.month > 4 ? l.month - 4 : 0);
      AppendColumn(names, MonthNames[months[i].month - 1], l.month);
      if (i == first || months[i].month == 1) {
        if (years.size() < at) years.resize(at, ' ');
        years += std::to_string(months[i].year);
      }
    }
    if (first + l.perRow >= months.size()) {
      if (names.size() < l.sumsAt()) names.resize(l.sumsAt(), ' ');
      AppendColumn(names, "Total", l.sum);
      AppendColumn(names, "Average", l.sum);
    }
    CutTrailingBlanks(years);
    CutTrailingBlanks(names);
    if (!years.empty()) lines.push_back(years);
    lines.push_back(names);
  }
  lines.emplace_back(l.line(), '-');
  return lines;
}

}  // namespace

ConsumptionTally::ConsumptionTally(const ReportPeriod& period,
                                   const std::vector<ReportMonth>& months)
    : period_(period), months_(months), byMonth_(months.size(), 0) {}

void ConsumptionTally::movement(const ReportDate& date, const MovementLine& line) {
  if (!line.out || !period_.holds(date)) return;
  const std::optional<std::size_t> i = MonthIndex(months_, {date.year, date.month});
  if (i) byMonth_[*i] += *line.out;
}

std::optional<ConsumptionReport> MakeConsumptionReport(const ReportPeriod& period,
                                                       std::vector<ReportItem> items,
                                                       bool* givenUp) {
  ConsumptionReport report;
  report.period = period;
  report.months = MonthsOf(period);
  if (report.months.size() > MaxConsumptionMonths) {
    report.months.erase(report.months.begin(),
                        report.months.end() - static_cast<std::ptrdiff_t>(MaxConsumptionMonths));
    report.period.from = {report.months.front().year, report.months.front().month, 1};
  }
  report.totals.assign(report.months.size(), 0);
  report.rows.reserve(items.size());
  const bool read =
      ScanItemLogs(items.size(), givenUp, [&](std::size_t i, const ScanProgress& progress) {
        std::vector<std::int64_t> byMonth(report.months.size(), 0);
        if (!report.months.empty()) {
          ConsumptionTally tally(report.period, report.months);
          if (!ScanLogFile(items[i].logName, tally, report.skipped, progress)) return false;
          byMonth = tally.byMonth();
        }
        ConsumptionRow row{std::move(items[i]), std::move(byMonth), 0, 0};
        for (std::size_t m = 0; m < row.byMonth.size(); ++m) {
          row.total += row.byMonth[m];
          report.totals[m] += row.byMonth[m];
        }
        row.average = AverageOf(row.total, report.months.size());
        report.total += row.total;
        report.rows.push_back(std::move(row));
        return true;
      });
  if (!read) return std::nullopt;
  report.average = AverageOf(report.total, report.months.size());
  return report;
}

std::optional<ConsumptionReport> BuildConsumptionReport(const ReportPeriod& period, bool* givenUp) {
  if (givenUp) *givenUp = false;
  std::optional<std::vector<ReportItem>> items = ListReportItems();
  if (!items) return std::nullopt;
  return MakeConsumptionReport(period, std::move(*items), givenUp);
}

ReportText ConsumptionText(const ConsumptionReport& report) {
  ReportText text;
  text.name = "Consumption by month";
  text.period = ReportPeriodText(report.period);
  const Layout layout = LayoutOf(report);
  text.headings = Headings(layout, report.months);
  for (const ConsumptionRow& row : report.rows) {
    std::vector<std::string> entry = BrokenLines(row.item.description, ReportWidth);
    for (std::string& line : FigureRows(layout, row.byMonth, row.total, row.average))
      entry.push_back(std::move(line));
    text.entries.push_back(std::move(entry));
  }
  const std::size_t count = report.rows.size();
  text.closing = {text.headings.back(),
                  "Total of " + std::to_string(count) + (count == 1 ? " item" : " items")};
  for (std::string& line : FigureRows(layout, report.totals, report.total, report.average))
    text.closing.push_back(std::move(line));
  for (std::string& line : SkippedLinesText(report.skipped)) text.closing.push_back(line);
  return text;
}

}  // namespace qb
