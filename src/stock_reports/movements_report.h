#pragma once
// The movements over a period: per item its opening balance, what came in and went out, its
// closing balance and the number of movements, with totals.
//
// A log is taken in the order of its lines, whatever its dates say (a clock put back makes them
// go backwards). A movement line is in the period when its date is a day of it. Then:
// - opening balance: the balance of the movement line just before the first line in the period,
//   in line order (0 when that first line is the log's first movement line: the item was created
//   in the period, and its creation line counts as In);
// - in, out, movements: the sums of the In and the Out columns and the count of the lines in the
//   period, wherever they lie in the log;
// - closing balance: the balance of the last line in the period, in line order.
// With no line in the period the opening and the closing balance are both the balance of the last
// line dated before the period, in line order (0 when there is none); lines dated after the period
// count for nothing. So for a log whose dates only go forwards the opening balance is the balance
// of the last line before the period, and opening + in - out = closing.
//
// An item is listed when it has a line in the period or an opening balance other than 0.

#include <cstdint>
#include <optional>
#include <vector>

#include "stock_reports/log_scan.h"
#include "stock_reports/report_date.h"
#include "stock_reports/report_items.h"
#include "stock_reports/report_text.h"

namespace qb {

// The figures of one item's log over a period.
struct MovementFigures {
  std::int64_t opening = 0;
  std::int64_t in = 0;
  std::int64_t out = 0;
  std::int64_t closing = 0;
  std::uint64_t movements = 0;  // lines in the period
  bool operator==(const MovementFigures&) const = default;
};

// Takes one log's movement lines in order and keeps only the figures above (no line is kept).
class MovementTally : public MovementSink {
 public:
  explicit MovementTally(const ReportPeriod& period) : period_(period) {}
  void movement(const ReportDate& date, const MovementLine& line) override;
  // The figures of the lines taken so far.
  MovementFigures figures() const;
  // Whether the item belongs in the report: a line in the period, or an opening balance.
  bool listed() const;

 private:
  ReportPeriod period_;
  MovementFigures f_;
  std::int64_t lastBalance_ = 0;  // of the last movement line taken, any date
  std::int64_t lastBefore_ = 0;   // of the last line dated before the period
  bool inPeriod_ = false;         // a line in the period has been taken
};

struct MovementRow {
  ReportItem item;
  MovementFigures figures;
};

struct MovementsReport {
  ReportPeriod period;
  std::vector<MovementRow> rows;  // the items listed, in the picker's order
  MovementFigures totals;         // the sums of the rows' figures
  SkippedLines skipped;
};

// Reads the log of each of `items` in turn (ScanLogFile), one at a time, keeping only its
// figures, as long work ("Reading the logs", advancing one step a log and between the blocks of
// a long log). Nothing when the work was given up (the user, or the program must end), and then
// *givenUp (when given) is set to true; nothing is reported.
std::optional<MovementsReport> MakeMovementsReport(const ReportPeriod& period,
                                                   std::vector<ReportItem> items,
                                                   bool* givenUp = nullptr);
// ListReportItems, then MakeMovementsReport. Nothing when the items could not be listed
// (reported) or the work was given up (not reported; *givenUp set to true).
std::optional<MovementsReport> BuildMovementsReport(const ReportPeriod& period,
                                                    bool* givenUp = nullptr);

// The report's text: name "Movements", the period; columns Description (30, a longer one on
// lines of its own), Opening, In, Out, Closing, Moves; at the end the totals and the skipped
// lines.
ReportText MovementsText(const MovementsReport& report);

}  // namespace qb
