#include "stock_reports/consumption_report.h"

#include <utility>

#include "stock_reports/report_columns.h"
#include "sys/progress.h"

namespace qb {

namespace {

constexpr std::size_t MonthsARow = 12;
constexpr std::size_t Indent = 2;
constexpr std::size_t MonthWidth = 4;  // after a blank
constexpr std::size_t SumWidth = 7;    // after a blank
constexpr std::string_view MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

double AverageOf(std::int64_t total, std::size_t months) {
  return months == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(months);
}

// The figure rows of one item (or of the totals): twelve months to a row, the total and the
// average behind the last month.
std::vector<std::string> FigureRows(const std::vector<std::int64_t>& byMonth, std::int64_t total,
                                    double average) {
  std::vector<std::string> rows;
  for (std::size_t first = 0; first < byMonth.size() || rows.empty(); first += MonthsARow) {
    std::string row(Indent, ' ');
    for (std::size_t i = first; i < byMonth.size() && i < first + MonthsARow; ++i)
      AppendColumn(row, byMonth[i], MonthWidth);
    if (first + MonthsARow >= byMonth.size()) {
      // The sums stand where they stand on a full row, under their headings.
      const std::size_t at = Indent + MonthsARow * (1 + MonthWidth);
      if (row.size() < at) row.resize(at, ' ');
      AppendColumn(row, total, SumWidth);
      AppendColumn(row, DecimalText(average, 1), SumWidth);
    }
    CutTrailingBlanks(row);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> Headings(const std::vector<ReportMonth>& months) {
  std::vector<std::string> lines{"Description"};
  for (std::size_t first = 0; first < months.size() || first == 0; first += MonthsARow) {
    std::string years(Indent, ' ');
    std::string names(Indent, ' ');
    for (std::size_t i = first; i < months.size() && i < first + MonthsARow; ++i) {
      const std::size_t at = names.size() + 1;
      AppendColumn(names, MonthNames[months[i].month - 1], MonthWidth);
      if (i == first || months[i].month == 1) {
        if (years.size() < at) years.resize(at, ' ');
        years += std::to_string(months[i].year);
      }
    }
    if (first + MonthsARow >= months.size()) {
      const std::size_t at = Indent + MonthsARow * (1 + MonthWidth);
      if (names.size() < at) names.resize(at, ' ');
      AppendColumn(names, "Total", SumWidth);
      AppendColumn(names, "Average", SumWidth);
    }
    CutTrailingBlanks(years);
    CutTrailingBlanks(names);
    if (!years.empty()) lines.push_back(years);
    lines.push_back(names);
  }
  lines.emplace_back(Indent + MonthsARow * (1 + MonthWidth) + 2 * (1 + SumWidth), '-');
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
  if (givenUp) *givenUp = false;
  LongWork work("Reading the logs");
  const auto giveUp = [&] {
    if (givenUp) *givenUp = true;
    return std::nullopt;
  };
  const std::uint64_t total = items.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::vector<std::int64_t> byMonth(report.months.size(), 0);
    if (!report.months.empty()) {
      ConsumptionTally tally(report.period, report.months);
      if (!ScanLogFile(items[i].logName, tally, report.skipped, {&work, i, total})) return giveUp();
      byMonth = tally.byMonth();
    }
    ConsumptionRow row{std::move(items[i]), std::move(byMonth), 0, 0};
    if (!work.advance(i + 1, total)) return giveUp();
    for (std::size_t m = 0; m < row.byMonth.size(); ++m) {
      row.total += row.byMonth[m];
      report.totals[m] += row.byMonth[m];
    }
    row.average = AverageOf(row.total, report.months.size());
    report.total += row.total;
    report.rows.push_back(std::move(row));
  }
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
  text.headings = Headings(report.months);
  for (const ConsumptionRow& row : report.rows) {
    std::vector<std::string> entry = BrokenLines(row.item.description, ReportWidth);
    for (std::string& line : FigureRows(row.byMonth, row.total, row.average))
      entry.push_back(std::move(line));
    text.entries.push_back(std::move(entry));
  }
  const std::size_t count = report.rows.size();
  text.closing = {text.headings.back(),
                  "Total of " + std::to_string(count) + (count == 1 ? " item" : " items")};
  for (std::string& line : FigureRows(report.totals, report.total, report.average))
    text.closing.push_back(std::move(line));
  for (std::string& line : SkippedLinesText(report.skipped)) text.closing.push_back(line);
  return text;
}

}  // namespace qb
