#pragma once
// Consumption by month: per item, the goods that went out in each calendar month of a period
// (the last twelve months by default), their total and the monthly average.
//
// A movement line counts when its date is a day of the period and its Out column is filled;
// its quantity goes to the month of its date, whatever the order of the log's lines. The average
// is the total divided by the number of months (a month only partly in the period counts whole).

#include <cstdint>
#include <optional>
#include <vector>

#include "stock_reports/log_scan.h"
#include "stock_reports/report_date.h"
#include "stock_reports/report_items.h"
#include "stock_reports/report_text.h"

namespace qb {

// The most months a consumption report covers (ten years): every item keeps a figure a month.
// A longer period is taken from the first day of the month MaxConsumptionMonths - 1 before its
// last one; the period dialog and the companion refuse one.
inline constexpr std::size_t MaxConsumptionMonths = 120;

// Takes one log's movement lines and adds up their Out column by month.
class ConsumptionTally : public MovementSink {
 public:
  // `months` as MonthsOf(period) gives them.
  ConsumptionTally(const ReportPeriod& period, const std::vector<ReportMonth>& months);
  void movement(const ReportDate& date, const MovementLine& line) override;
  // The goods out of each month, in the order of the months.
  const std::vector<std::int64_t>& byMonth() const { return byMonth_; }

 private:
  ReportPeriod period_;
  const std::vector<ReportMonth>& months_;
  std::vector<std::int64_t> byMonth_;
};

struct ConsumptionRow {
  ReportItem item;
  std::vector<std::int64_t> byMonth;  // one figure a month of the report
  std::int64_t total = 0;
  double average = 0;  // total / months
};

struct ConsumptionReport {
  ReportPeriod period;  // as taken (at most MaxConsumptionMonths months)
  std::vector<ReportMonth> months;
  std::vector<ConsumptionRow> rows;  // every item, in the picker's order
  std::vector<std::int64_t> totals;  // per month, over every item
  std::int64_t total = 0;
  double average = 0;
  SkippedLines skipped;
};

// Reads each item's log in turn, keeping its monthly figures only, as long work ("Reading the
// logs"). Nothing when the work was given up (the user, or the program must end), and then
// *givenUp (when given) is set to true; nothing is reported.
std::optional<ConsumptionReport> MakeConsumptionReport(const ReportPeriod& period,
                                                       std::vector<ReportItem> items,
                                                       bool* givenUp = nullptr);
// ListReportItems, then MakeConsumptionReport. Nothing when the items could not be listed
// (reported) or the work was given up (not reported; *givenUp set to true).
std::optional<ConsumptionReport> BuildConsumptionReport(const ReportPeriod& period,
                                                        bool* givenUp = nullptr);

// The report's text: name "Consumption by month", the period; per item its description on a
// line, then its figures: twelve months to a row (the month names under their year in the
// heading), with the total and the average (one decimal) on the last row; totals at the end.
ReportText ConsumptionText(const ConsumptionReport& report);

}  // namespace qb
